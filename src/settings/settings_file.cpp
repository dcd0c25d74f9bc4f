/*
 * Saves an operation's values as quoted lines in the start directory and loads them back.
 * SaveSettings asks for a name, resolves it to a path and writes through a temporary file;
 * LoadSettings lets the user pick a file, reads it into a copy, checks the copy and only then
 * replaces the caller's values. SettingsLine and SettingsValue are the two halves of the line
 * format and must change together. Screen changes stand between pushscr and popscr, so each way
 * out has to reach the popscr.
 */
#include "settings/settings_file.h"

#include <vector>

#include "globals/globals.h"
#include "lists/file_error.h"
#include "lists/list_picker.h"
#include "lists/record_reader.h"
#include "lists/record_writer.h"
#include "platform/console.h"
#include "platform/files.h"
#include "screen/background.h"
#include "screen/field_editor.h"
#include "screen/help_line.h"
#include "screen/menu.h"
#include "screen/primitives.h"
#include "screen/scoped_help_tag.h"
#include "screen/text.h"
#include "screen/windows.h"

namespace tabrook {

namespace {

constexpr int kNameWidth = 8;
constexpr char kQuote = '"';

// Folds ASCII letters alone, whatever the locale; other bytes must match exactly.
char Folded(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Folded(a[i]) != Folded(b[i])) return false;
  return true;
}

std::string UpperCased(std::string text) {
  UpperCase(text);
  return text;
}

// The name of an existing file of the start directory that is the base
// name (exactly) with the extension (in any case); empty when none is.
std::string FindSettingsFile(const std::string& base, const std::string& ext) {
  DirectorySearch search;
  for (int found = search.FindFirst(StartDir + "*" + ext, 0); found == 0;
       found = search.FindNext()) {
    // The size test comes first so that substr cannot start past the end of the name. For base
    // NAMES and extension .TRR, "NAMES.trr" is found, while "names.TRR" and "MYNAMES.TRR" are not.
    const std::string& name = search.FoundName();
    if (name.size() == base.size() + ext.size() && name.compare(0, base.size(), base) == 0 &&
        SameIgnoringCase(std::string_view(name).substr(base.size()), ext))
      return name;
  }
  return "";
}

// A failure while writing the temporary file is told as one of the file
// the user named.
FileStatus AsFailureOf(FileStatus status, const std::string& path) {
  status.path = path;
  if (status.call == FileCall::kRename) status.call = FileCall::kWrite;
  return status;
}

}  // namespace

int IsBadFileName(std::string_view name) {
  if (name.empty() || name.size() > size_t(kNameWidth)) return -1;
  // Refusing the dot and the slash keeps the base a single name without an extension: "A.B" and
  // "X/Y" give -1, "NAMES" gives 0.
  constexpr std::string_view kRefused = "*?./\\[]:|<>+=;,\" ";
  return name.find_first_of(kRefused) == std::string_view::npos ? 0 : -1;
}

std::string SettingsFilePath(const std::string& base, const std::string& ext) {
  // Taking over the spelling on disk makes a save replace "NAMES.trr" instead of adding a second
  // file "NAMES.TRR" beside it.
  const std::string existing = FindSettingsFile(base, ext);
  return StartDir + (existing.empty() ? base + UpperCased(ext) : existing);
}

// The inner loop asks until the name is fit or Esc is pressed; the outer one starts over when the
// user declines to overwrite. Esc leaves `name` empty.
int AskSettingsFileName(const std::string& ext, const std::string& tag, bool ask_before_overwrite,
                        const std::string& menu_key, std::string& name) {
  const ScopedHelpTag kept;
  name.clear();
  int cancelled = 0;
  pushscr();
  DimScreen();
  ShowHelpLine("Enter File Name to Save Settings To");
  OpenWindow(12, 27, 12, 52, 1, WindowFg, WindowBg, GrowWindows, ShadowMode, 0, "");
  PrintAt("Save to File:", 12, 28, WindowText);
  constexpr int kMask = char_class::kLetters | char_class::kDigits | char_class::kOthers;
  for (;;) {
    HelpTag = tag;
    DrawTitleBar();
    std::string typed;
    for (;;) {
      // The blanks give the field its width. Since IsBadFileName refuses blanks, a name shorter
      // than 8 passes only when EditLine hands it back without this padding.
      typed.assign(size_t(kNameWidth), ' ');
      Locate(12, 41);
      if (EditLine(typed, kMask, tag) == key::kEsc) {
        // The break leaves only the inner loop; the flag carries Esc through the outer one, so
        // that popscr still runs.
        cancelled = -1;
        break;
      }
      if (IsBadFileName(typed) == 0) break;
      Buzz();
    }
    if (cancelled) break;
    if (!ask_before_overwrite || FindSettingsFile(typed, ext).empty()) {
      name = typed;
      break;
    }
    // Any answer but 2 goes round again and asks for another name.
    if (AskMenu(menu_key) == 2) {  // Keep first, then Overwrite  // Overwrite
      name = typed;
      break;
    }
  }
  popscr();
  return cancelled;
}

// Quotes inside a value are not escaped: a"b is stored as "a"b", and SettingsValue gets it back by
// taking the outermost pair. A value must hold no line break, or it would read back as two lines.
std::string SettingsLine(std::string_view value) {
  std::string line;
  line.reserve(value.size() + 2);
  line += kQuote;
  line += value;
  line += kQuote;
  return line;
}

// The result is a view into `line` and lives no longer than its text. x"ab"y, "ab and ab all give
// ab.
std::string_view SettingsValue(std::string_view line) {
  const size_t first = line.find(kQuote);
  if (first == std::string_view::npos) return line;
  const size_t last = line.rfind(kQuote);
  if (last == first) return line.substr(first + 1);
  return line.substr(first + 1, last - first - 1);
}

FileStatus WriteSettingsFile(const std::string& path, std::span<const std::string> values) {
  // Written beside the file under a hidden name, then renamed over it, so
  // that the name holds the old settings or the new ones, whole.
  FileSystem& files = TheFileSystem();
  // NAMES.TRR is written as .NAMES.TRR.new~ in the same directory, because a rename cannot cross
  // file systems.
  const std::string temporary = DirectoryOf(path) + "." + BaseNameOf(path) + ".new~";
  unsigned perms = 0666;
  FileInfo old;
  // The rename puts a new file in place of the old one, so the old file's mode is handed on to it
  // here.
  if (files.Stat(path, old).ok() && old.type == FileType::kRegular) perms = old.mode;
  files.Unlink(temporary);  // a leftover of an earlier failure
  RecordWriter writer;
  FileStatus st = writer.Open(temporary, CreateMode::kExclusive, perms);
  if (!st.ok()) return AsFailureOf(st, path);
  for (const std::string& value : values) writer.WriteRecord(SettingsLine(value));
  // The data is synced before the rename, so that the name does not come to stand for contents
  // still unwritten. Close runs even when Sync failed, and the earlier failure is the one
  // reported.
  st = writer.Sync();
  const FileStatus closed = writer.Close();
  if (st.ok()) st = closed;
  if (st.ok()) st = files.Rename(temporary, path);
  if (!st.ok()) {
    files.Unlink(temporary);
    return AsFailureOf(st, path);
  }
  files.SyncDirectory(DirectoryOf(path));  // the settings are in place already
  return st;
}

std::string SettingsRefusalText(const std::string& file, const SettingsRefusal& refusal) {
  return file + " line " + std::to_string(refusal.line) + ": " + refusal.why;
}

SettingsRefusal SurplusLineRefusal(int line, size_t values) {
  return {line, "one line too many: the file holds " + std::to_string(values) +
                    (values == 1 ? " value" : " values")};
}

FileStatus ReadSettingsFile(const std::string& path, std::span<std::string> values,
                            int* surplus_line) {
  FileStatus st = CheckSmallFile(path, kSettingsFileMaxBytes);
  if (!st.ok()) return st;
  RecordReader reader;
  st = reader.Open(path);
  if (!st.ok()) return st;
  // Lines end in CR-LF, LF or CR: the CR-LF rules give lines up to a CR,
  // and the LF inside them are split here.
  reader.set_line_end(LineEnd::kCrLf);
  // Values collect here and move to the caller only after Close succeeds, which is what keeps the
  // caller's values on a failure. Entries no line fills stay empty.
  std::vector<std::string> read(values.size());
  size_t got = 0;
  int lines = 0, surplus = 0;
  std::string_view record;
  // Once all values are read, the loop goes on only if the caller wants a surplus line and none
  // has been found.
  while ((got < read.size() || (surplus_line && surplus == 0)) && reader.ReadRecord(record)) {
    // A record holds several lines when they end in LF alone.
    for (size_t from = 0;;) {
      const size_t lf = record.find('\n', from);
      // Without a further LF, lf is npos; npos - from is at least what remains, so substr gives
      // the rest of the record.
      const std::string_view line = record.substr(from, lf - from);
      // Blank lines count too, so a surplus line is reported under its real number in the file.
      ++lines;
      if (got < read.size())
        read[got++] = SettingsValue(line);
      else if (surplus == 0 && line.find_first_not_of(" \r\x1A") != std::string_view::npos)
        surplus = lines;
      if (lf == std::string_view::npos) break;
      from = lf + 1;
      if (from < record.size() && record[from] == '\r') ++from;  // LF-CR is one line end
      if (from == record.size()) break;                          // nothing after a final LF
    }
  }
  st = reader.Close();
  if (!st.ok()) return st;
  for (size_t i = 0; i < values.size(); ++i) values[i] = std::move(read[i]);
  if (surplus_line) *surplus_line = surplus;
  return st;
}

int SaveSettings(const std::string& ext, std::span<const std::string> values) {
  std::string name;
  if (AskSettingsFileName(ext, "SAVE_SETTINGS", true, "OVERWRITE_SETTINGS", name) != 0) return -1;
  pushscr();
  ShowHelpLine("SAVING...");
  const FileStatus st = WriteSettingsFile(SettingsFilePath(name, ext), values);
  // The screen is put back before a failure is reported, so the message does not appear over
  // "SAVING...".
  popscr();
  if (st.ok()) return 0;
  ReportFileError(st);
  return -1;
}

int LoadSettings(const std::string& ext, std::span<std::string> values,
                 const SettingsCheck& check) {
  const ScopedHelpTag kept;
  pushscr();
  std::string directory = StartDir;
  const FileChoice choice = ChooseFile("SETTINGS", "LOAD_SETTINGS", "*" + ext, directory, false);
  int result = -1;
  if (!choice.cancelled) {
    ShowHelpLine("LOADING...");
    const std::string file = choice.name + choice.extension;
    // `check` may rewrite values in place, so it works on this copy; a refused file then leaves
    // the caller's values alone.
    std::vector<std::string> read(values.begin(), values.end());
    int surplus = 0;
    const FileStatus st = ReadSettingsFile(StartDir + file, read, &surplus);
    SettingsRefusal refusal;
    // A surplus line is reported ahead of anything `check` might find, and `check` is then not
    // called. An empty `check` accepts the values as read.
    if (st.ok() && surplus > 0) refusal = SurplusLineRefusal(surplus, read.size());
    if (st.ok() && refusal.ok() && check) refusal = check(read);
    if (!st.ok()) {
      ReportFileError(st);
    } else if (!refusal.ok()) {
      TheConsole().Bell();
      ReportFileText(SettingsRefusalText(file, refusal));
    } else {
      std::move(read.begin(), read.end(), values.begin());
      result = 0;
    }
  }
  popscr();
  return result;
}

}  // namespace tabrook
