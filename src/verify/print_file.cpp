#include "verify/print_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "globals/globals.h"
#include "lists/file_error.h"
#include "lists/record_reader.h"
#include "lists/run_presenter.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "screen/help_line.h"
#include "screen/message.h"
#include "screen/primitives.h"
#include "screen/windows.h"

namespace tabrook {

namespace {

constexpr char kFormFeed = '\f';
constexpr size_t kSendBytes = 64 * 1024;  // what is gathered before it goes to the job
// Columns of the heading's items on an 80-column carriage.
constexpr int kTimeColumn = 48, kDateColumn = 60, kPageColumn = 70;

PrintClock print_clock = nullptr;

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string UpperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// The bytes for the printer, laid out as a line printer lays them: a line
// longer than the carriage goes on on the next printed line, and a tab stop
// already passed moves what follows to the next line. The bytes go to the
// job in large pieces.
class PrinterOutput {
 public:
  PrinterOutput(PrintJob& job, int width) : job_(job), width_(std::max(width, 1)) {}

  void Text(std::string_view text) {
    while (!text.empty()) {
      if (column_ == width_) NewLine();
      const size_t room = size_t(width_ - column_);
      const size_t part = std::min(room, text.size());
      bytes_.append(text.data(), part);
      column_ += int(part);
      text.remove_prefix(part);
    }
    SendIfFull();
  }
  // Moves to the column (counted from 1).
  void Tab(int column) {
    column = std::max(column, 1);
    if (column_ + 1 > column) NewLine();
    Text(std::string(size_t(column - 1 - column_), ' '));
  }
  void NewLine() {
    bytes_ += "\r\n";
    column_ = 0;
  }
  void FormFeed() { bytes_ += kFormFeed; }
  // False once the job has refused bytes.
  bool Send() {
    if (sent_ok_ && !bytes_.empty()) sent_ok_ = job_.Write(bytes_);
    bytes_.clear();
    return sent_ok_;
  }
  bool ok() const { return sent_ok_; }

 private:
  void SendIfFull() {
    if (bytes_.size() >= kSendBytes) Send();
  }

  PrintJob& job_;
  const int width_;
  int column_ = 0;
  std::string bytes_;
  bool sent_ok_ = true;
};

// "FILE : NAME", the time, the date and "PAGE  n", then an empty line.
void PrintHeading(PrinterOutput& out, const std::string& path, int page) {
  const std::tm now = print_clock ? print_clock() : LocalNow();
  const int offset = CarriageWidth - 80;
  char time_text[48], date_text[48];
  std::snprintf(time_text, sizeof time_text, "%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
  std::snprintf(date_text, sizeof date_text, "%02d-%02d-%04d", now.tm_mon + 1, now.tm_mday,
                now.tm_year + 1900);
  out.Text("FILE : " + UpperCase(path));
  out.Tab(offset + kTimeColumn);
  out.Text(time_text);
  out.Tab(offset + kDateColumn);
  out.Text(date_text);
  out.Tab(offset + kPageColumn);
  out.Text("PAGE " + SignedDecimal(page));
  out.NewLine();
  out.NewLine();
}

// Looks at the keyboard before the first line and then now and then, as a
// run does, so that printing makes no system call per line.
class EscWatch {
 public:
  bool EscPressed() {
    using Clock = std::chrono::steady_clock;
    const KeyPolling& policy = RunKeyPolling();
    if (countdown_-- > 0) return false;
    countdown_ = std::max(1, policy.records) - 1;
    const Clock::time_point now = Clock::now();
    if (looked_ && now - last_ < std::chrono::milliseconds(policy.milliseconds)) return false;
    looked_ = true;
    last_ = now;
    for (std::string k = ReadKey(); !k.empty(); k = ReadKey())  // other keys do nothing
      if (k == std::string(1, key::kEsc)) return true;
    return false;
  }

 private:
  bool looked_ = false;
  int countdown_ = 0;
  std::chrono::steady_clock::time_point last_;
};

// A job that cannot go out rings and says why.
void Refuse(const std::string& why) {
  TheConsole().Bell();
  ShowMessage(why);
}

struct PrintResult {
  bool aborted = false;
  FileStatus read;  // the file's first error
  Status printed;   // the printer's
};

PrintResult PrintLines(RecordReader& file, const std::string& path, PrintJob& job) {
  PrintResult result;
  PrinterOutput out(job, CarriageWidth);
  EscWatch keys;
  int64_t lines = 0;
  int page = 1;
  std::string_view line;
  while (out.ok() && file.MoreRecords()) {
    if (keys.EscPressed()) {
      result.aborted = true;
      break;
    }
    // A heading only before a line of the file: an empty file gets none.
    if (lines % kPrintPageLines == 0) {
      if (lines > 0) out.FormFeed();
      PrintHeading(out, path, page++);
    }
    ++lines;
    if (!file.ReadRecord(line)) break;
    out.Text(line);
    out.NewLine();
    TheConsole().PresentThrottled();
  }
  out.FormFeed();
  out.Send();
  result.printed = job.Close();
  result.read = file.Close();
  return result;
}

}  // namespace

void SetPrintClock(PrintClock clock) {
  print_clock = clock;
}

void ShowWorking(const std::string& text) {
  pushscr();
  DimScreen();
  OpenWindow(8, 20, 11, 60, 1, WindowFg, WindowBg, GrowWindows, ShadowMode, WindowFg, "");
  PrintAt(text, 9, CentredColumn(int(text.size())), WindowText);
  ShowHelpLine("Working... Press Esc to Abort");
}

void PrintFile(const std::string& path) {
  pushscr();
  DimScreen();
  if (PrinterPort >= 1 && PrinterPort <= 3 && !PrinterReady(PrinterPort)) {
    Refuse("Printer Not Ready");
    popscr();
    return;
  }
  // The file is opened first, so that a file that cannot be read sends
  // nothing to the printer.
  RecordReader file;
  const FileStatus opened = file.Open(path);
  if (!opened.ok()) {
    ReportFileError(opened);
    popscr();
    return;
  }
  PrintJob job;
  const Status opened_job = job.Open();
  if (!opened_job.ok()) {
    Refuse("Not printed: " + opened_job.why);
    popscr();
    return;
  }
  ShowWorking("Printing File... Please Wait");
  ShowHelpLine("Printing File, Press Esc to Cancel");
  TheConsole().Present();

  const PrintResult result = PrintLines(file, path, job);

  popscr();  // the working window
  if (!result.printed.ok())
    Refuse("Not printed: " + result.printed.why);
  else if (!result.read.ok())
    ReportFileError(result.read);
  else if (result.aborted)
    ShowAborted();
  else
    ShowFinished();
  popscr();
}

}  // namespace tabrook
