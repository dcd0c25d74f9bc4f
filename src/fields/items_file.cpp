/*
 * Reads and writes the word list files of the exception settings. Reading splits each line into
 * values at commas, with quotes around a value that holds commas itself, and hands the list over
 * only when the whole file was read. Writing puts one item on each record and replaces the old
 * file only after the new one is complete.
 */
#include "fields/items_file.h"

#include "globals/globals.h"
#include "lists/file_error.h"
#include "lists/list_picker.h"
#include "lists/record_reader.h"
#include "lists/record_writer.h"
#include "platform/files.h"
#include "screen/help_line.h"
#include "screen/windows.h"

namespace tabrook {

namespace {

constexpr char kQuote = '"', kComma = ',';

}  // namespace

// For example, the line ab, "c,d" x,e gives the values ab, c,d and e: blanks before a value are
// skipped, and so is text between a closing quote and the next comma. Blanks after an unquoted
// value stay in it. Two commas in a row give an empty value, a comma at the end gives none.
void AppendLineValues(std::string_view line, std::vector<std::string>& values) {
  size_t p = 0;
  for (;;) {
    while (p < line.size() && line[p] == ' ') ++p;
    if (p == line.size()) return;
    size_t end;
    if (line[p] == kQuote) {
      // Without a closing quote the value runs to the end of the line.
      end = std::min(line.find(kQuote, p + 1), line.size());
      values.emplace_back(line.substr(p + 1, end - p - 1));
      end = std::min(line.find(kComma, end), line.size());
    } else {
      end = std::min(line.find(kComma, p), line.size());
      values.emplace_back(line.substr(p, end - p));
    }
    if (end == line.size()) return;
    p = end + 1;
  }
}

FileStatus ReadItemsValues(const std::string& path, std::vector<std::string>& items) {
  FileStatus st = CheckSmallFile(path, kSettingsFileMaxBytes);
  if (!st.ok()) return st;
  RecordReader reader;
  // Values are gathered here first, so a failure leaves the caller's `items` untouched.
  std::vector<std::string> values;
  st = reader.Open(path);
  // Lines end in CR-LF, LF or CR, whichever comes first: the CR-LF rules
  // give lines up to a CR, and the LF inside them are split here.
  reader.set_line_end(LineEnd::kCrLf);
  std::string_view line;
  if (st.ok()) {
    while (reader.ReadRecord(line)) {
      // A record holds several lines when they end in LF alone (or LF-CR).
      for (size_t from = 0;;) {
        const size_t lf = line.find('\n', from);
        // At the last line `lf` is npos and the oversized length is cut to what remains.
        AppendLineValues(line.substr(from, lf - from), values);
        if (lf == std::string_view::npos) break;
        from = lf + 1;
        if (from < line.size() && line[from] == '\r') ++from;
      }
    }
  }
  const FileStatus closed = reader.Close();
  // An earlier error is kept over one from closing.
  if (st.ok()) st = closed;
  if (st.ok()) items = std::move(values);
  return st;
}

// Gives -1 when the file was read, else 0. A missing file is passed over silently, a failed read
// is reported to the user.
int ReadItemsFile(const std::string& path, std::vector<std::string>& items) {
  if (!FileExists(path)) return 0;
  pushscr();
  ShowHelpLine("LOADING...");
  const FileStatus st = ReadItemsValues(path, items);
  popscr();
  if (!st.ok()) {
    ReportFileError(st);
    return 0;
  }
  return -1;
}

// The results run the other way round from ReadItemsFile: 0 is a loaded list, -1 a cancelled or
// failed one. `name` is emptied in either case and set only on success.
int LoadItemsFile(const std::string& ext, std::vector<std::string>& items, std::string& name) {
  std::string directory = StartDir;
  const FileChoice choice = ChooseFile("SETTINGS", "LOAD_FILE", "*" + ext, directory, false);
  name.clear();
  if (choice.cancelled) return -1;
  if (ReadItemsFile(StartDir + choice.name + choice.extension, items) == 0) return -1;
  name = choice.name;
  return 0;
}

FileStatus WriteItemsFile(const std::string& path, const std::vector<std::string>& items) {
  // Written beside the file under a hidden name, then renamed over it.
  const std::string temporary = DirectoryOf(path) + "." + BaseNameOf(path) + ".new~";
  RecordWriter writer;
  FileStatus st = writer.Open(temporary, CreateMode::kTruncate, 0666);
  if (!st.ok()) return st;
  for (const std::string& item : items)
    if (!item.empty()) writer.WriteRecord(item);
  // The data is synced and the file closed before the rename, so that the old file is not replaced
  // by one whose writing failed.
  st = writer.Sync();
  const FileStatus closed = writer.Close();
  if (st.ok()) st = closed;
  if (st.ok()) st = TheFileSystem().Rename(temporary, path);
  // On failure the temporary file is removed, and the status returned is still that of the step
  // that failed.
  if (!st.ok()) TheFileSystem().Unlink(temporary);
  return st;
}

}  // namespace tabrook
