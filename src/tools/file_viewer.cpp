#include "tools/file_viewer.h"

#include <algorithm>
#include <string_view>

#include "globals/globals.h"
#include "lists/file_error.h"
#include "lists/list_text_form.h"
#include "lists/operation_screen.h"
#include "lists/record_reader.h"
#include "platform/console.h"
#include "platform/utf8_text.h"
#include "screen/background.h"
#include "screen/help.h"
#include "screen/help_line.h"
#include "screen/primitives.h"
#include "screen/scoped_help_tag.h"
#include "screen/windows.h"

namespace tabrook {

namespace {

constexpr char kLf = '\n', kCtrlZ = '\x1A';

constexpr int kTopRow = 4, kRows = 19, kTextCol = 5, kWidth = 70, kMarkCol = 75;
constexpr int kLowerBorder = 23;
// The place for the file's name on the upper border, up to column 75.
constexpr size_t kTitleRoom = 70;

// Splits the file into lines by the record rules (a line ends at its line
// end; in a CR-LF file a LF that follows no CR is data, and so is a CR
// right after such a LF; Ctrl-Z bytes up to the end of the file are its
// end mark, any other Ctrl-Z is data), stopping as soon as a limit is
// reached.
class LineSplitter {
 public:
  explicit LineSplitter(LineEnd end) : crlf_(end == LineEnd::kCrLf), end_(RecordEndByte(end)) {}

  // False once no more bytes are wanted.
  bool Take(std::string_view bytes) {
    for (const char c : bytes) {
      // A Ctrl-Z waits: it is data only when a byte other than Ctrl-Z follows.
      if (c == kCtrlZ) {
        ++held_ctrl_z_;
        continue;
      }
      for (; held_ctrl_z_ > 0; --held_ctrl_z_)
        if (!Byte(kCtrlZ)) return false;
      if (!Byte(c)) return false;
    }
    return true;
  }

  // The lines, after the last bytes (a last line without its line end counts).
  std::vector<std::string> Finish() {
    if (in_line_) EndLine();
    return std::move(lines_);
  }

 private:
  bool Byte(char c) {
    if (lf_pending_) {
      lf_pending_ = false;
      if (c == kLf) return true;
    }
    if (!in_line_) {
      in_line_ = true;
      after_lf_ = false;
      line_.clear();
    }
    if (c == end_ && !after_lf_) {
      lf_pending_ = crlf_;
      return EndLine();
    }
    after_lf_ = crlf_ && c == kLf;
    line_ += c;
    return total_ + line_.size() <= kViewMaxChars;
  }

  // Keeps the line if it fits; false when no further line is wanted.
  bool EndLine() {
    in_line_ = false;
    if (total_ + line_.size() > kViewMaxChars) return false;
    total_ += line_.size();
    lines_.push_back(line_);
    return lines_.size() < kViewMaxLines;
  }

  const bool crlf_;
  const char end_;
  std::vector<std::string> lines_;
  std::string line_;
  size_t total_ = 0;
  int64_t held_ctrl_z_ = 0;
  bool in_line_ = false;
  bool after_lf_ = false;
  bool lf_pending_ = false;
};

// The name as it fits on the upper border after the other words, its end
// kept: the file's own name matters most.
std::string FittedPath(const std::string& path, size_t room) {
  if (path.size() <= room) return path;
  return "..." + path.substr(path.size() - (room - 3));
}

class Viewer {
 public:
  Viewer(std::vector<std::string> lines, TextForm form) : lines_(std::move(lines)), form_(form) {}

  void Run() {
    Draw();
    for (;;) {
      const std::string k = WaitKey();
      if (interrupted_) Draw();
      if (k == std::string(1, key::kEsc)) return;
      switch (ScanCode(k)) {
        case key::kUp:
          if (top_ > 1) {
            --top_;
            Draw();
          } else {
            ErrorBuzz();
          }
          break;
        case key::kDown:
          if (top_ + kRows - 1 < int(lines_.size())) {
            ++top_;
            Draw();
          } else {
            ErrorBuzz();
          }
          break;
        case key::kLeft:
          if (left_ > 1) {
            --left_;
            Draw();
          } else {
            ErrorBuzz();
          }
          break;
        case key::kRight:
          ++left_;
          Draw();
          break;
        case key::kHome:
          left_ = top_ = 1;
          Draw();
          break;
        case key::kF1:
          ShowHelp(HelpTag);
          break;
        default:
          break;
      }
    }
  }

 private:
  // The 19 rows from line `top` on, each from character `left` on; a row
  // loop that gives way as soon as a key is waiting, so a held cursor key
  // scrolls without waiting for whole pages.
  void Draw() {
    interrupted_ = false;
    for (int r = 0; r < kRows; ++r) {
      const size_t i = size_t(top_ - 1 + r);
      std::string_view rest;
      if (i < lines_.size()) {
        const std::string& line = lines_[i];
        if (size_t(left_ - 1) < line.size())
          rest = std::string_view(line).substr(size_t(left_ - 1));
      }
      // The rest of a character begun left of the view is not shown.
      if (form_ == TextForm::kUtf8) rest.remove_prefix(Utf8StartOffset(rest));
      const size_t shown = PrintTextInAs(form_, rest, kTopRow + r, kTextCol, kWidth, DimText);
      PrintAt(rest.size() > shown ? "\x10" : " ", kTopRow + r, kMarkCol, WindowText);
      if (TheConsole().KeyWaiting()) {
        interrupted_ = true;
        break;
      }
    }
    PrintAt(" Left Offset : " + (SignedDecimal(left_) + "    ").substr(0, 5) + " ", kLowerBorder, 7,
            HighlightColour);
    PrintAt(" Record : " + (SignedDecimal(top_) + "   ").substr(0, 4) + " ", kLowerBorder, 33,
            HighlightColour);
  }

  const std::vector<std::string> lines_;
  const TextForm form_;
  int top_ = 1;
  int left_ = 1;
  bool interrupted_ = false;
};

}  // namespace

FileStatus ReadViewLines(const std::string& path, std::vector<std::string>& lines) {
  RecordReader reader;
  FileStatus status = reader.Open(path);
  LineSplitter splitter(reader.line_end());
  if (status.ok()) {
    constexpr size_t kChunk = 4096;
    for (;;) {
      const std::string_view bytes = reader.Peek(kChunk);
      if (bytes.empty() || !splitter.Take(bytes)) break;
      reader.Skip(bytes.size());
    }
    status = reader.Close();
  }
  lines = splitter.Finish();
  return status;
}

void ViewFile(const std::string& path) {
  std::vector<std::string> lines;
  const FileStatus status = ReadViewLines(path, lines);
  if (!status.ok()) {
    ReportFileError(status);
    return;
  }

  const ScopedHelpTag tag("VIEW_FILE");
  DrawTitleBar();
  pushscr();
  DimScreen();
  OpenWindow(4, 5, 22, 75, 1, WindowFg, WindowBg, GrowWindows, ShadowMode, WindowFg, "");
  const std::string head = " VIEWING FILE : ";
  PrintAt(head + FittedPath(path, kTitleRoom - head.size() - 1) + " ", 3, 6, HighlightColour);
  PrintAt(" Press Esc to Exit ", kLowerBorder, 53, HighlightColour);
  ShowHelpLine("Viewing File, Use Cursor Keys to Scroll");

  Viewer(std::move(lines), ProbeTextForm(path)).Run();

  popscr();
}

}  // namespace tabrook
