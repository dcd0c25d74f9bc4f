// The screens' presenter of runs: the progress window over the dimmed
// screen, its counters, Esc from the keyboard, FINISHED, ABORTED and the
// message box for file errors.

#include <algorithm>
#include <charconv>
#include <span>
#include <string>
#include <vector>

#include "globals/globals.h"
#include "lists/file_error.h"
#include "lists/progress_row.h"
#include "lists/run_presenter.h"
#include "platform/console.h"
#include "screen/primitives.h"
#include "screen/windows.h"

namespace tabrook {

namespace {

constexpr char kEscKey = 27;

// A counter as the window shows it: a signed decimal with a leading blank.
std::string CounterText(int64_t value) {
  char text[24];
  char* p = text;
  if (value >= 0) *p++ = ' ';
  p = std::to_chars(p, text + sizeof text, value).ptr;
  return std::string(text, size_t(p - text));
}

// The counters of one row of the window, with its labels moved where a
// counter needs the room (progress_row.h).
void PrintCounterRow(const ProgressWindow& w, int row, std::span<const int64_t> counters) {
  std::vector<RowPiece> pieces;
  for (const ProgressLabel& label : w.labels)
    if (label.row == row) SplitLabel(label.text, label.col, pieces);
  const size_t labels = pieces.size();
  for (size_t i = 0; i < w.counters.size() && i < counters.size(); ++i)
    if (w.counters[i].row == row)
      pieces.push_back({w.counters[i].col, CounterText(counters[i]), true});
  const std::vector<RowPiece> asked = pieces;
  const std::vector<int> cols = LayOutRow(pieces, w.left, w.right);
  bool moved = false;
  for (size_t k = 0; k < pieces.size(); ++k)
    moved = moved || cols[k] != asked[k].col || pieces[k].text != asked[k].text;
  if (moved) PrintRepeat(' ', w.right - w.left + 1, row, w.left, WindowText);
  for (size_t k = moved ? 0 : labels; k < pieces.size(); ++k) {
    const int room = w.right + 1 - cols[k];
    if (room <= 0) continue;
    PrintAt(std::string_view(pieces[k].text).substr(0, size_t(room)), row, cols[k], WindowText);
  }
}

class ScreenPresenter : public RunPresenter {
 public:
  int AskKeep() override { return AskKeepBackup(); }

  void Begin(const ProgressWindow& w) override {
    pushscr();
    if (w.backdrop)
      w.backdrop();
    else
      DimScreen();
    OpenWindow(w.top, w.left, w.bottom, w.right, w.border, WindowFg, WindowBg, GrowWindows,
               ShadowMode, w.title_attr < 0 ? WindowText : w.title_attr, w.title);
    for (const ProgressLabel& label : w.labels)
      PrintAt(label.text, label.row, label.col, WindowText);
  }

  void Progress(const ProgressWindow& w, const RunProgress& progress) override {
    std::vector<int> rows;
    for (const ProgressCounter& counter : w.counters)
      if (std::find(rows.begin(), rows.end(), counter.row) == rows.end())
        rows.push_back(counter.row);
    for (const int row : rows) PrintCounterRow(w, row, progress.counters);
  }

  bool StopWanted() override {
    // Keys other than Esc are taken and have no effect.
    for (int i = 0; i < 16; ++i) {
      const std::string k = ReadKey();
      if (k.empty()) break;
      if (k.size() == 1 && k[0] == kEscKey) return true;
    }
    return false;
  }

  void Step() override { TheConsole().PresentThrottled(); }
  void Settled() override { TheConsole().Present(); }
  void Finished() override { ShowFinished(); }
  void Notice(const std::string& text) override { ReportRunNotice(text); }
  void Aborted() override { ShowAborted(); }
  void FileError(const FileStatus& status) override { ReportFileError(status); }
  void End() override { popscr(); }
};

}  // namespace

RunPresenter& ScreenRunPresenter() {
  static ScreenPresenter presenter;
  return presenter;
}

}  // namespace tabrook
