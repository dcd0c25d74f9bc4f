// The screens' presenter of runs: the progress window over the dimmed
// screen, its counters, Esc from the keyboard, FINISHED, ABORTED and the
// message box for file errors.

#include <charconv>
#include <string>

#include "control/globals.h"
#include "lists/file_error.h"
#include "lists/run_presenter.h"
#include "platform/console.h"
#include "screen/primitives.h"
#include "screen/windows.h"

namespace tabrook {

namespace {

constexpr char kEscKey = 27;

void PrintCounter(int64_t value, const ProgressCounter& place) {
  char text[24];
  char* p = text;
  if (value >= 0) *p++ = ' ';
  p = std::to_chars(p, text + sizeof text, value).ptr;
  PrintAt(std::string_view(text, size_t(p - text)), place.row, place.col, WindowText);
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
    for (size_t i = 0; i < w.counters.size() && i < progress.counters.size(); ++i)
      PrintCounter(progress.counters[i], w.counters[i]);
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
