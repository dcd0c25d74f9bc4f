#pragma once
// The processing frame: the one skeleton of every run that rewrites the
// list (or only reads it). An operation describes its progress window and
// gives a transform for each record (or block of bytes); the frame reads
// the list, writes the work file and replaces the list safely at the end,
// keeping its old content as the backup when the caller's keep choice says
// so. A file-system error anywhere fails the run; the list and its backup
// then stay as they were. What the user sees of a run and how it is
// stopped belong to a presenter (run_presenter.h): the screens' one, which
// also asks the keep question, or tabrook-run's.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/record_reader.h"
#include "lists/record_writer.h"
#include "lists/work_file.h"
#include "platform/file_system.h"

namespace tabrook {

class FrameRun;
class RecordBatches;
class RunPresenter;

enum class RunOutcome {
  kFinished,  // the run went through (a rewriting run: the list is new)
  kAborted,   // Esc, in the keep question or during the run: nothing changed
  kFailed,    // a file-system error, shown to the user: nothing changed
};

struct ProgressLabel {
  int row, col;
  std::string text;
};

// Where a counter's number is printed: a signed decimal with a leading blank.
struct ProgressCounter {
  int row, col;
};

struct ProgressWindow {
  int top = 10, left = 14, bottom = 10, right = 66;  // the interior
  int border = 2;
  std::string title;
  int title_attr = -1;  // -1: WindowText
  std::vector<ProgressLabel> labels;
  std::vector<ProgressCounter> counters;
  // Drawn over the saved screen instead of dimming it, under the window.
  std::function<void()> backdrop;
};

// What a transform sees of its run.
class RunContext {
 public:
  RecordReader& in() { return in_; }
  // The work file; a read-only run has none.
  RecordWriter& out() { return *out_; }
  bool has_out() const { return out_ != nullptr; }
  // The run's second output (RunPlan::side), for a run that has one.
  RecordWriter& side() { return *side_; }
  // The line end the run writes its records with.
  LineEnd line_end() const { return out_ ? out_->line_end() : in_.line_end(); }
  // The numbers shown at the window's counter places, in that order.
  int64_t& counter(size_t i) { return counters_.at(i); }
  // 1 for the first record (or block) handed to the transform.
  int64_t record_number() const { return record_number_; }
  // Shows the counters now, as the frame shows them now and then.
  void ShowCounters();

 private:
  friend class FrameRun;
  friend class RecordBatches;
  RunContext(RecordReader& in, RecordWriter* out, size_t counters)
      : in_(in), out_(out), counters_(counters, 0) {}
  RecordReader& in_;
  RecordWriter* out_;
  RecordWriter* side_ = nullptr;
  std::vector<int64_t> counters_;
  int64_t record_number_ = 0;
  const FrameRun* frame_ = nullptr;
};

using RunStep = std::function<FileStatus(RunContext&)>;
using RecordStep = std::function<FileStatus(std::string_view record, RunContext&)>;
// Gets up to block_bytes bytes (fewer only at the end of the list) and says
// in `consumed` how many of them it used (all, unless it lowers it); the
// next block starts at the first unused byte.
using BlockStep = std::function<FileStatus(std::string_view block, size_t& consumed, RunContext&)>;

struct RunPlan {
  ProgressWindow window;
  // Once the files are open, before the first record or block.
  RunStep start;
  // A record run: each record of the list in turn.
  RecordStep each_record;
  // Makes a step for the records after the first, for a run whose records
  // can be done apart from one another. A large list's records after the
  // first then go, a batch at a time, to worker threads, each with a step
  // made by this once the first record is done. Such a step leaves in()
  // alone, only adds to the counters (it never sets them) and writes to
  // out() and side(); the frame writes what it wrote in the list's order
  // and adds up the counters. each_record still does the first record,
  // and every record of a small list.
  std::function<RecordStep()> make_step;
  // The run's second output, as RunContext::side() gives it, once start has
  // run; empty for none.
  std::function<RecordWriter*()> side;
  // A block run (when each_record is empty): the list's bytes, raw.
  BlockStep each_block;
  size_t block_bytes = 4096;
  // The same as make_step for a block run whose step uses every block whole
  // and whose blocks can be done apart from one another: on a large list
  // every block goes to a worker thread's step.
  std::function<BlockStep()> make_block_step;
  // A counter that the frame sets to the bytes of the list done after each
  // block; -1 for none.
  int position_counter = -1;
  // For a block run whose step keeps state from block to block (and so
  // cannot be shared out): on a large list each_block runs on one worker
  // thread, block after block in the list's order exactly as on the
  // frame's thread, while the frame's thread reads and writes. Such a step
  // leaves in() alone and writes only to out().
  bool each_block_on_a_worker = false;
  // After the last record of a run that was not aborted, before the commit.
  RunStep finish;
  // What the run may have had to leave out, told once it has finished: for
  // each a count that the steps add to (the counter NoticeCounter gives,
  // after the window's own) and the text that tells it, "#" standing for
  // the number. A count of 0 tells nothing.
  std::vector<std::string> notices;
  // The line end of the records written (and of the side output); the
  // list's own when not set.
  std::optional<LineEnd> line_end;
  // A run that only reads: no keep question, no work file, no commit and no
  // FINISHED window (ABORTED on Esc all the same).
  bool read_only = false;
  // Once the run is over and its windows are gone, whatever its outcome;
  // `replaced` tells whether the list now holds the new content. An error
  // is told like the run's own.
  std::function<FileStatus(bool replaced)> after;
};

// The counter of the plan's notice i, beside the window's counters.
inline size_t NoticeCounter(const RunPlan& plan, size_t i) {
  return plan.window.counters.size() + i;
}

// The notice's text with its count in place of the "#".
std::string NoticeText(const std::string& text, int64_t count);

// What a run does with the new content.
enum class RunWrites {
  kCommit,   // the work file replaces the list
  kDiscard,  // a dry run: written nowhere, no work file, the list untouched
};

// A step maker (RunPlan::make_step) whose steps each work on a copy of
// `state` of their own, its scratch buffers theirs alone; step(state,
// record, run) does one record. `state` stays alive as long as the steps.
template <typename State, typename Step>
std::function<RecordStep()> StepsOnCopiesOf(std::shared_ptr<State> state, Step step) {
  return [state, step]() -> RecordStep {
    auto mine = std::make_shared<State>(*state);
    return [state, mine, step](std::string_view record, RunContext& run) {
      return step(*mine, record, run);
    };
  };
}

// The list a run works on and what becomes of its old content, as the
// caller decides them.
struct RunInputs {
  std::string list;             // the list's file name
  size_t block_bytes;           // of the buffers that read and write the list
  Keep keep = Keep::kNotAsked;  // a read-only run keeps nothing
};

// Runs the plan on the list, told by the presenter (run_presenter.h); in a
// dry run nothing is kept and FINISHED means "would finish".
RunOutcome RunProcessingFrame(const RunPlan& plan, const RunInputs& inputs, RunPresenter& presenter,
                              RunWrites writes = RunWrites::kCommit);

// How often a run looks at the keyboard: after every `records` records (or
// blocks) the clock is read, and the keyboard is looked at when
// `milliseconds` have passed since the last look. The first look is before
// the first record. Tests set {1, 0}: a look before every record.
struct KeyPolling {
  int records = 64;
  int milliseconds = 10;
};
KeyPolling& RunKeyPolling();

// How a run with a step maker (RunPlan::make_step) shares its records out.
struct RunParallelism {
  int threads = 0;                   // worker threads; 0: from the processors
  int64_t min_list_bytes = 8 << 20;  // a smaller list is done on one thread
  size_t batch_bytes = 256 << 10;    // the records handed on at a time
  // false: the workers' threads are not started, as when the system has no
  // thread to give, and the batches are done on the frame's thread.
  bool threads_to_be_had = true;
};
RunParallelism& RunParallel();
// The worker threads a run gets: 0 when it is to be done on one thread.
int RunWorkerThreads(int64_t list_bytes);

}  // namespace tabrook
