// The screens' presenter of runs: the keep question, the progress window
// over the dimmed screen, its counters, Esc from the keyboard, FINISHED,
// ABORTED and the message box for file errors.

#include <algorithm>
#include <charconv>
#include <span>
#include <string>
#include <vector>

#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/file_error.h"
#include "lists/list_text_form.h"
#include "lists/progress_row.h"
#include "lists/record_reader.h"
#include "lists/run_presenter.h"
#include "platform/console.h"
#include "screen/help_line.h"
#include "screen/menu.h"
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

// A closing window: dimmed screen, the window, its text, the help line.
// Keys typed during the run that the run did not look at yet are dropped
// first, so they cannot close the window unseen; a key pressed once the
// window shows (during its tones too) closes it.
void OpenClosingWindow(int top, int bottom, int attr, int text_row, const char* text) {
  FlushKeys();
  pushscr();
  DimScreen();
  int fg = 0, bg = 0;
  SplitAttr(attr, fg, bg);
  OpenWindow(top, 30, bottom, 49, 1, fg, bg, GrowWindows, ShadowMode, attr, "");
  PrintAt(text, text_row, 36, attr);
  ShowHelpLine("Press Any Key to Continue");
}

// Waits for the key that closes the window.
void CloseAfterKey() {
  WaitKey();
  popscr();
}

class ScreenPresenter : public RunPresenter {
 public:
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
  // The run may have changed what the list's text is.
  void Replaced() override { DecideListTextForm(); }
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

RunOutcome RunProcessingFrame(const RunPlan& plan, std::optional<Keep> keep) {
  if (!plan.read_only() && !keep) keep = AskKeepBackup();
  if (!plan.read_only() && !keep) return RunOutcome::kAborted;
  const RunInputs inputs{ListFileName(), DefaultBlockBytes(), keep.value_or(Keep::kNotAsked)};
  return RunProcessingFrame(plan, inputs, ScreenRunPresenter());
}

std::optional<Keep> AskKeepBackup() {
  if (!OfferBackup) return Keep::kNotAsked;
  const int choice = AskMenu("KEEP_BKU");
  if (choice == -1) return std::nullopt;  // Esc
  return choice == 1 ? Keep::kSave : Keep::kDiscard;
}

void ShowFinished() {
  OpenClosingWindow(4, 6, FinishedColour, 5, "FINISHED");
  Tone(1000, 2);
  WaitTicks(4);
  Tone(1000, 2);
  CloseAfterKey();
}

void ShowAborted() {
  OpenClosingWindow(14, 17, AlertColour, 15, "ABORTED");
  TheConsole().Bell();
  CloseAfterKey();
}

}  // namespace tabrook
