/*
 * Derives the names of the files that belong to a list and handles small jobs on such files. The
 * name functions without arguments read the list globals at each call, while the others take a
 * path; both kinds take the case of the new extension from the list's own. Deleting and probing go
 * through the file system object, and the delimited check builds on the probe.
 */
#include "lists/current_list.h"

#include <cerrno>
#include <string_view>

#include "globals/globals.h"
#include "lists/file_error.h"
#include "lists/line_end.h"
#include "lists/record_reader.h"
#include "screen/file_names.h"
#include "screen/help.h"

namespace tabrook {

namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}

// Whether the letter at position i of an extension is lower case in the
// model: the model's letter there, or the nearest letter before, or after.
bool LowerAt(const std::string& model, size_t i) {
  // With no model the answer is upper case, so a list named without an extension gets ".BKU" as
  // written.
  if (model.empty()) return false;
  const size_t from = i < model.size() ? i : model.size() - 1;
  // Testing j before the decrement lets the unsigned index reach 0 and stop there. For model ".c"
  // and i = 3, from is 1 and 'c' gives lower case.
  for (size_t j = from + 1; j-- > 0;)
    if (IsLetter(model[j])) return IsLower(model[j]);
  for (size_t j = from + 1; j < model.size(); ++j)
    if (IsLetter(model[j])) return IsLower(model[j]);
  return false;
}

std::string FamilyName(const char* ext) {
  return ListPath + ListName + ExtensionLike(ext, ListExt);
}

std::string SiblingName(const std::string& file, const char* ext) {
  const size_t dot = ExtensionDot(file);
  if (dot == std::string::npos) return file + ExtensionLike(ext, "");
  return file.substr(0, dot) + ExtensionLike(ext, file.substr(dot));
}

}  // namespace

std::string ExtensionLike(const std::string& ext, const std::string& model) {
  std::string out = ext;
  for (size_t i = 0; i < out.size(); ++i) {
    char& c = out[i];
    // Only letters change, so ".$$$" comes out the same for every model. ".BKU" after ".Txt"
    // becomes ".Bku".
    if (!IsLetter(c)) continue;
    const bool lower = LowerAt(model, i);
    if (lower && !IsLower(c)) c = char(c - 'A' + 'a');
    if (!lower && IsLower(c)) c = char(c - 'a' + 'A');
  }
  return out;
}

std::string ListFileName() {
  return ListPath + ListName + ListExt;
}
std::string WorkFileName() {
  return FamilyName(kWorkExt);
}
std::string BackupFileName() {
  return FamilyName(kBackupExt);
}
std::string BadFileName() {
  return FamilyName(kBadExt);
}
std::string OldBadFileName() {
  return FamilyName(kOldBadExt);
}
std::string HeaderFileName() {
  return FamilyName(kHeaderExt);
}

std::string BackupNameOf(const std::string& list_file) {
  return SiblingName(list_file, kBackupExt);
}

std::string WorkNameOf(const std::string& list_file) {
  return SiblingName(list_file, kWorkExt);
}

std::vector<std::string> FamilyNamesOf(const std::string& list_file) {
  std::vector<std::string> names;
  for (const char* ext : {kWorkExt, kBackupExt, kBadExt, kOldBadExt, kHeaderExt})
    names.push_back(SiblingName(list_file, ext));
  return names;
}

FileStatus DeleteIfExists(const std::string& name, bool& deleted) {
  deleted = false;
  if (name.empty()) return {};
  FileStatus st = TheFileSystem().Unlink(name);
  // Set before a missing file is turned into success, so the caller can still tell the two apart.
  deleted = st.ok();
  // ENOTDIR means that part of the path is no directory, so the file cannot exist either.
  if (st.error == ENOENT || st.error == ENOTDIR) return {};
  return st;
}

FileStatus DeleteIfExists(const std::string& name) {
  bool deleted = false;
  return DeleteIfExists(name, deleted);
}

FileStatus ProbeLineEnds(const std::string& name, bool& found) {
  found = false;
  FileSystem& files = TheFileSystem();
  OpenFile file;
  FileStatus st = files.OpenRead(name, file);
  std::string bytes(kLineEndProbeBytes, '\0');
  size_t have = 0;
  // A read may give fewer bytes than asked for, so reading goes on until the buffer is full, the
  // file ends or a read fails.
  while (st.ok() && have < bytes.size()) {
    size_t got = 0;
    st = files.Read(file, bytes.data() + have, bytes.size() - have, got);
    if (got == 0) break;
    have += got;
  }
  if (file.is_open()) {
    // The file is closed even after a failed read, whose error then outranks that of the close.
    FileStatus closed = files.Close(file);
    if (st.ok()) st = closed;
  }
  if (!st.ok()) return st;
  // A LF alone or after a CR: either way the list has line ends.
  found = std::string_view(bytes.data(), have).find('\n') != std::string_view::npos;
  return st;
}

FileStatus ReadListHead(size_t bytes, std::string& head) {
  RecordReader reader;
  FileStatus st = reader.Open(ListFileName());
  if (st.ok()) head.assign(reader.Peek(bytes));
  const FileStatus closed = reader.Close();
  // An error from opening comes before one from closing, and head is then left as it was.
  return st.ok() ? closed : st;
}

bool AcceptDelimitedList() {
  bool found = false;
  const FileStatus st = ProbeLineEnds(ListFileName(), found);
  // The probe sets found only on full success, so no status check is needed first. An empty list
  // falls through to the help.
  if (found) return true;
  if (st.ok())
    ShowHelp("BAD_STRUCT");
  else
    ReportFileError(st);
  return false;
}

}  // namespace tabrook
