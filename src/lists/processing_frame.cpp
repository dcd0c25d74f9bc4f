#include "lists/processing_frame.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>

#include "control/globals.h"
#include "lists/current_list.h"
#include "lists/file_error.h"
#include "platform/console.h"
#include "screen/help_line.h"
#include "screen/menu.h"
#include "screen/primitives.h"
#include "screen/windows.h"

namespace tabrook {

namespace {

constexpr char kEscKey = 27;

// Looks at the keyboard before the first record and then only now and then,
// so that a run makes no system call per record; once Esc is seen the run
// stops before the next record.
class KeyWatch {
 public:
  // Whether it is time to look: before the first record, then when the
  // policy's records and milliseconds have passed. The counters are printed
  // at the same moments, so that neither costs anything per record.
  bool Due() {
    using Clock = std::chrono::steady_clock;
    const KeyPolling& policy = RunKeyPolling();
    if (looked_) {
      if (--countdown_ > 0) return false;
      countdown_ = std::max(1, policy.records);
      const Clock::time_point now = Clock::now();
      if (now - last_ < std::chrono::milliseconds(policy.milliseconds)) return false;
      last_ = now;
    } else {
      looked_ = true;
      countdown_ = std::max(1, policy.records);
      last_ = Clock::now();
    }
    return true;
  }

  bool EscPressed() {
    // Keys other than Esc are taken and have no effect.
    for (int i = 0; i < 16; ++i) {
      const std::string k = ReadKey();
      if (k.empty()) break;
      if (k.size() == 1 && k[0] == kEscKey) return true;
    }
    return false;
  }

 private:
  bool looked_ = false;
  int countdown_ = 0;
  std::chrono::steady_clock::time_point last_;
};

void PrintCounter(int64_t value, const ProgressCounter& place) {
  char text[24];
  char* p = text;
  if (value >= 0) *p++ = ' ';
  p = std::to_chars(p, text + sizeof text, value).ptr;
  PrintAt(std::string_view(text, size_t(p - text)), place.row, place.col, WindowText);
}

void OpenProgressWindow(const ProgressWindow& w) {
  OpenWindow(w.top, w.left, w.bottom, w.right, w.border, WindowFg, WindowBg, GrowWindows,
             ShadowMode, w.title_attr < 0 ? WindowText : w.title_attr, w.title);
  for (const ProgressLabel& label : w.labels) PrintAt(label.text, label.row, label.col, WindowText);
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

}  // namespace

// One run of the frame, from the opened window to the commit.
class FrameRun {
 public:
  FrameRun(const RunPlan& plan, int keep) : plan_(plan), keep_(keep) {}

  RunOutcome Go() {
    RunTarget target;
    FileStatus st = ResolveRunTarget(ListFileName(), target);
    if (!st.ok()) return Failed(st);
    if (!plan_.read_only) {
      work_ = std::make_unique<WorkFile>(target);
      st = work_->Create();
      if (!st.ok()) return Failed(st);
    }
    st = reader_.Open(target.file);
    if (!st.ok()) return Failed(st);

    RunContext run(reader_, work_ ? &work_->writer() : nullptr, plan_.window.counters.size());
    if (plan_.start) st = plan_.start(run);
    bool aborted = false;
    if (st.ok()) st = Loop(run, aborted);
    if (st.ok() && !aborted && plan_.finish) st = plan_.finish(run);
    if (st.ok() && work_) st = work_->writer().status();
    const FileStatus closed = reader_.Close();
    if (st.ok() && !aborted) st = closed;
    if (!st.ok()) return Failed(st);
    TheConsole().Present();  // the counters as they end

    if (aborted) {
      if (work_)
        DiscardWorkFile(*work_);
      else
        ShowAborted();
      return RunOutcome::kAborted;
    }
    if (!work_) return RunOutcome::kFinished;
    return CommitWorkFile(*work_, keep_) ? RunOutcome::kFinished : RunOutcome::kFailed;
  }

 private:
  FileStatus Loop(RunContext& run, bool& aborted) {
    KeyWatch keys;
    FileStatus st;
    const bool by_record = bool(plan_.each_record);
    const size_t block = std::max<size_t>(plan_.block_bytes, 1);
    RecordWriter* out = run.has_out() ? &run.out() : nullptr;
    while (st.ok()) {
      if (by_record ? !reader_.MoreRecords() : reader_.Peek(1).empty()) break;
      if (keys.Due()) {
        if (run.record_number_ > 0) PrintCounters(run);
        if (keys.EscPressed()) {
          aborted = true;
          break;
        }
      }
      if (by_record) {
        std::string_view record;
        if (!reader_.ReadRecord(record)) break;
        ++run.record_number_;
        st = plan_.each_record(record, run);
      } else {
        const std::string_view bytes = reader_.Peek(block);
        if (bytes.empty()) break;
        size_t consumed = bytes.size();
        ++run.record_number_;
        st = plan_.each_block(bytes, consumed, run);
        reader_.Skip(std::clamp<size_t>(consumed, 1, bytes.size()));
        if (plan_.position_counter >= 0)
          run.counter(size_t(plan_.position_counter)) = reader_.position();
      }
      if (st.ok() && out && !out->status().ok()) st = out->status();
      TheConsole().PresentThrottled();
    }
    if (run.record_number_ > 0) PrintCounters(run);
    if (st.ok()) st = reader_.status();
    return st;
  }

  void PrintCounters(RunContext& run) const {
    for (size_t i = 0; i < plan_.window.counters.size(); ++i)
      PrintCounter(run.counters_[i], plan_.window.counters[i]);
  }

  // Nothing of the list changes: the work file goes, the user is told.
  RunOutcome Failed(const FileStatus& st) {
    reader_.Close();
    if (work_) work_->Discard();
    ReportFileError(st);
    return RunOutcome::kFailed;
  }

  const RunPlan& plan_;
  const int keep_;
  RecordReader reader_;
  std::unique_ptr<WorkFile> work_;
};

RunOutcome RunProcessingFrame(const RunPlan& plan) {
  int keep = 0;
  if (!plan.read_only) {
    keep = plan.keep ? *plan.keep : AskKeepBackup();
    if (keep == -1) return RunOutcome::kAborted;
  }
  pushscr();
  if (plan.window.backdrop)
    plan.window.backdrop();
  else
    DimScreen();
  OpenProgressWindow(plan.window);
  const RunOutcome outcome = FrameRun(plan, keep).Go();
  popscr();
  return outcome;
}

int AskKeepBackup() {
  if (!OfferBackup) return 0;
  const std::string tag = HelpTag;  // the menu takes the help tag; the run's screen wants it back
  pushscr();
  DimScreen();
  int choice = 1;
  ShowMenu("KEEP_BKU", choice);
  popscr();
  HelpTag = tag;
  return choice;
}

bool CommitWorkFile(WorkFile& work, int keep) {
  FileStatus st = work.Finish();
  bool replaced = false;
  if (st.ok()) st = work.Commit(keep, replaced);
  if (!replaced) {
    work.Discard();
    ReportFileError(st);
    return false;
  }
  if (!st.ok()) ReportFileError(st);  // the list is new; only the tidying failed
  ShowFinished();
  return true;
}

void DiscardWorkFile(WorkFile& work) {
  const FileStatus st = work.Discard();
  if (!st.ok()) ReportFileError(st);
  ShowAborted();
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

KeyPolling& RunKeyPolling() {
  static KeyPolling polling;
  return polling;
}

}  // namespace tabrook
