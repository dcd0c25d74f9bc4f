/*
 * Gets a batch run's list and settings files ready, turning each failure into a BatchError with a
 * status and one line of text. UseBatchList checks the file and puts its path into the list
 * globals; the record checks then open ListFileName() and use the name they are passed only in
 * messages. The settings functions find, read and check a settings file, where refusals count as
 * usage errors.
 */
#include "batch/batch_list.h"

#include <cerrno>
#include <string_view>

#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/delimited.h"
#include "lists/file_error.h"
#include "lists/record_reader.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/process.h"
#include "settings/settings_file.h"

namespace tabrook {

namespace {

// The position of the extension's dot in the file's own name, or npos; a
// leading dot (a hidden name) is no extension.
size_t ExtensionDot(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view::npos : dot;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// Needs a name that is not empty, because of front(). The working directory is put in front with
// no separator, so it has to end in "/". The globals change only after both checks pass.
BatchError UseBatchList(const std::string& list) {
  const std::string path = list.front() == '/' ? list : WorkingDirectory() + list;
  FileInfo info;
  const FileStatus st = TheFileSystem().Stat(path, info);
  if (!st.ok())
    return {batch_status::kFailed, FileErrorLine(FileFailure(st.error, FileCall::kOpenRead, list))};
  if (info.type != FileType::kRegular)
    return {batch_status::kFailed, FileErrorLine(FileFailure(EINVAL, FileCall::kNotRegular, list))};
  ListPath = DirectoryOf(path);
  const std::string name = BaseNameOf(path);
  const size_t dot = ExtensionDot(name);
  // "a.b.txt" splits into "a.b" and ".txt"; ".hidden" keeps its whole name, npos making substr
  // take all of it.
  ListName = name.substr(0, dot);
  ListExt = dot == std::string::npos ? "" : name.substr(dot);
  return {};
}

BatchError CheckBatchRecords(const std::string& list) {
  bool found = false;
  const FileStatus st = ProbeLineEnds(ListFileName(), found);
  // A line end that was found settles the matter before the status is looked at.
  if (found) return {};
  if (!st.ok()) return {batch_status::kFailed, FileErrorLine(st)};
  return {batch_status::kFailed,
          list + " has no line end in its first 64 KiB: it holds no delimited records"};
}

BatchError FirstRecordFields(const std::string& list, int& fields) {
  RecordReader in;
  FileStatus st = in.Open(ListFileName());
  std::string_view record;
  const bool got = st.ok() && in.ReadRecord(record);
  if (got) fields = CountFields(record);
  // Closed on every path, even after a failed Open; its error counts only if nothing failed
  // before.
  const FileStatus closed = in.Close();
  if (st.ok()) st = closed;
  if (!st.ok()) return {batch_status::kFailed, FileErrorLine(st)};
  if (!got) return {batch_status::kFailed, list + " holds no record"};
  return {};
}

BatchError CheckBatchField(const std::string& list, const char* option, int field, int fields) {
  if (field >= 1 && field <= fields) return {};
  return {batch_status::kUsage, std::string(option) + " " + std::to_string(field) +
                                    " is beyond the " + std::to_string(fields) +
                                    (fields == 1 ? " field" : " fields") +
                                    " of the first record of " + list};
}

std::string BatchSettingsPath(const std::string& given, const std::string& ext) {
  if (given.find('/') != std::string::npos) return given;
  const size_t dot = ExtensionDot(given);
  // The extension is cut off and handed over apart, so "CLEAN", "CLEAN.flr" and "CLEAN.FLR" give
  // the same path for ".FLR"; "CLEAN.old" stays whole.
  const bool has_ext = dot != std::string::npos && SameIgnoringCase(given.substr(dot), ext);
  return SettingsFilePath(has_ext ? given.substr(0, dot) : given, ext);
}

BatchError ReadBatchSettings(const std::string& given, const std::string& ext,
                             std::span<std::string> values, std::string& path,
                             const SettingsCheck& check) {
  path = BatchSettingsPath(given, ext);
  if (!FileExists(path)) {
    FileInfo info;
    // Only picks the message: a file that is there but failed FileExists gets another text than a
    // missing one.
    const FileStatus st = TheFileSystem().Stat(path, info);
    return {batch_status::kUsage,
            st.ok() ? path + " is no settings file: it cannot be read"
                    : "settings file " + given + " not found (looked for " + path + ")"};
  }
  int surplus = 0;
  const FileStatus st = ReadSettingsFile(path, values, &surplus);
  if (!st.ok()) return {batch_status::kUsage, FileErrorLine(st)};
  SettingsRefusal refusal;
  if (surplus > 0) refusal = SurplusLineRefusal(surplus, values.size());
  // Surplus lines are reported first; check is optional and runs only on values without them.
  if (refusal.ok() && check) refusal = check(values);
  if (!refusal.ok()) return {batch_status::kUsage, SettingsRefusalText(path, refusal)};
  return {};
}

}  // namespace tabrook
