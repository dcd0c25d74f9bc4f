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
#include <variant>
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

// One of a run's counters, as its plan declares it: a place of the window
// (ProgressWindow::AddCounter) or the count of a notice (RunPlan::AddNotice).
// The steps reach it through RunContext::counter.
class Counter {
 private:
  friend struct ProgressWindow;
  friend struct RunPlan;
  friend class RunContext;
  constexpr explicit Counter(size_t index) : index_(index) {}
  size_t index_;  // the window's places first, then the notices'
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

  // A counter shown at row and col, after those there already.
  Counter AddCounter(int row, int col) {
    counters.push_back({row, col});
    return counter(counters.size() - 1);
  }
  // The counter shown at place i (of `counters`).
  static constexpr Counter counter(size_t i) { return Counter(i); }
};

// What a transform sees of its run.
class RunContext {
 public:
  RecordReader& in() { return in_; }
  // The work file; a read-only run has none.
  RecordWriter& out() { return *out_; }
  bool has_out() const { return out_ != nullptr; }
  // The run's second output (RewriteList::side), for a run that has one.
  RecordWriter& side() { return *side_; }
  // The line end the run writes its records with.
  LineEnd line_end() const { return out_ ? out_->line_end() : in_.line_end(); }
  // The number of one of the plan's counters.
  int64_t& counter(Counter c) { return counters_.at(c.index_); }
  // 1 for the first record (or block) handed to the transform.
  int64_t record_number() const { return record_number_; }
  // Whether it is the list's first record (or block): the one a run read
  // in ranges numbers, too.
  bool first_record() const { return record_number_ == 1; }
  // Shows the counters now, as the frame shows them now and then.
  void ShowCounters();

 private:
  friend class FrameRun;
  friend class RecordBatches;
  friend class RecordRanges;
  RunContext(RecordReader& in, RecordWriter* out, size_t counters)
      : in_(in), out_(out), counters_(counters, 0) {}
  RecordReader& in_;
  RecordWriter* out_;
  RecordWriter* side_ = nullptr;
  std::vector<int64_t> counters_;  // the window's, then the notices'
  int64_t record_number_ = 0;
  const FrameRun* frame_ = nullptr;
};

using RunStep = std::function<FileStatus(RunContext&)>;
using RecordStep = std::function<FileStatus(std::string_view record, RunContext&)>;
// Gets the list's bytes from where a record starts (as many as the reader
// holds, fewer at the end of the list) and does to the whole records at
// their start what the record step does to each, as many of them as it can
// tell the reader reads as the bytes up to their line end; says in `taken`
// how many bytes (each record with its line end) and in `records` how many
// records it took. Where it takes none, the record step gets the next record.
using RecordsStep =
    std::function<FileStatus(std::string_view bytes, size_t& taken, int64_t& records, RunContext&)>;
// Gets up to block_bytes bytes (fewer only at the end of the list) and says
// in `consumed` how many of them it used (all, unless it lowers it); the
// next block starts at the first unused byte.
using BlockStep = std::function<FileStatus(std::string_view block, size_t& consumed, RunContext&)>;

// Whom the frame makes a step for. Each run makes its steps anew.
enum class StepFor {
  // The run's first step, made once the run has started: it does the first
  // record (or block), and the ones after it in the list's order unless
  // workers share them out. It may work on the plan's own state.
  kFirst,
  // A worker thread's, made once the first step has done the first record
  // (before any block, in a block run): it works on a copy of its own, as
  // the first record left the plan's state. It leaves in() alone, only adds to the
  // counters (it never sets them) and writes to out() and side(); the frame
  // writes what it wrote in the list's order and adds up the counters.
  kWorker,
};

// A run record by record.
struct RecordRun {
  std::function<RecordStep(StepFor)> make_step;
  // Whether the records after the first can be done apart from one
  // another: a large list's then go, a batch at a time, to worker threads.
  bool apart = false;
  // Whether the steps need record_number() past the first record. A run
  // with records apart that does without them has a large list read in
  // ranges by the worker threads, each range by one of them with reads of
  // its own, all at once, and written by them in turn: there every record
  // after the first is number 0. The first one is still number 1, done
  // first by the first step.
  bool numbered = true;
  // For a list read in ranges: a step made with each worker's record step
  // that takes many records at once (none of them the first); none: each
  // record goes to the record step.
  std::function<RecordsStep(StepFor)> make_records_step = {};
};

// How the blocks of a block run may be shared among threads.
enum class BlockSharing {
  kNone,  // every block on the frame's own thread
  // A step that uses every block whole, on blocks that can be done apart
  // from one another: on a large list every block goes to a worker's step.
  kApart,
  // A step that keeps state from block to block: on a large list the first
  // step runs on one worker thread, block after block in the list's order
  // exactly as on the frame's thread, while the frame's thread reads and
  // writes. It leaves in() alone and writes only to out().
  kInOrder,
};

// A run over the list's bytes, raw, a block at a time.
struct BlockRun {
  std::function<BlockStep(StepFor)> make_step;
  size_t block_bytes = 4096;
  BlockSharing sharing = BlockSharing::kNone;
  // A counter that the frame sets to the bytes of the list done after each
  // block. A run that counts them is not shared out kApart.
  std::optional<Counter> position;
};

// A run that writes the list anew: the new content goes to the work file,
// which replaces the list when the run is done.
struct RewriteList {
  // The line end of the records written (and of the side output); the
  // list's own when not set.
  std::optional<LineEnd> line_end;
  // The run's second output, as RunContext::side() gives it, once start has
  // run; empty for none.
  std::function<RecordWriter*()> side;
};

// A run that only reads: no keep question, no work file, no commit and no
// FINISHED window (ABORTED on Esc all the same).
struct ReadOnly {};

struct RunPlan {
  ProgressWindow window;
  std::variant<RecordRun, BlockRun> steps;
  std::variant<RewriteList, ReadOnly> use;
  // Once the files are open, before the first record or block.
  RunStep start;
  // After the last record of a run that was not aborted, before the commit.
  RunStep finish;
  // What the run may have had to leave out, told once it has finished: for
  // each the text that tells it, "#" standing for the number of its counter
  // (AddNotice), which the steps add to. A count of 0 tells nothing.
  std::vector<std::string> notices;
  // Once the run is over and its windows are gone, whatever its outcome;
  // `replaced` tells whether the list now holds the new content. An error
  // is told like the run's own.
  std::function<FileStatus(bool replaced)> after;

  bool read_only() const { return std::holds_alternative<ReadOnly>(use); }
  // A notice and its counter, numbered after the window's: the window's
  // counters are all declared first (the frame refuses a plan otherwise).
  Counter AddNotice(std::string text) {
    if (notices.empty()) notices_at_ = window.counters.size();
    notices.push_back(std::move(text));
    return Counter(notices_at_ + notices.size() - 1);
  }
  // Whether the notices' counters come right after the window's.
  bool NoticesInPlace() const { return notices.empty() || notices_at_ == window.counters.size(); }

 private:
  size_t notices_at_ = 0;  // the first notice's counter
};

// The notice's text with its count in place of the "#".
std::string NoticeText(const std::string& text, int64_t count);

// What a run does with the new content.
enum class RunWrites {
  kCommit,   // the work file replaces the list
  kDiscard,  // a dry run: written nowhere, no work file, the list untouched
  kStream,   // to RunInputs::stream as it is made: no work file, nothing flushed
};

// A step maker for a state with scratch buffers: the first step works on
// `state` itself, each worker's step on a copy of its own made as the first
// record left `state`, so that no two threads share a buffer.
// step(state, record, run) does one record; `state` stays alive as long as
// the steps.
template <typename State, typename Step>
std::function<RecordStep(StepFor)> StepsOnCopiesOf(std::shared_ptr<State> state, Step step) {
  return [state, step](StepFor made_for) -> RecordStep {
    auto mine = made_for == StepFor::kFirst ? state : std::make_shared<State>(*state);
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
  // A list that goes on after the end of its file in this descriptor
  // (standard input, whose first part is in the file), with `rest_bytes`
  // left there, or -1 when that is not known (a pipe).
  const OpenFile* rest = nullptr;
  int64_t rest_bytes = -1;
  // RunWrites::kStream: where the new content goes (standard output).
  const OpenFile* stream = nullptr;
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

// How a run whose records (or blocks) may be done apart shares them out.
struct RunParallelism {
  int threads = 0;                   // worker threads; 0: from the processors
  int64_t min_list_bytes = 8 << 20;  // a smaller list is done on one thread
  size_t batch_bytes = 512 << 10;    // the records handed on at a time
  // false: the workers' threads are not started, as when the system has no
  // thread to give, and the batches (or ranges) are done on the frame's
  // thread.
  bool threads_to_be_had = true;
  // A list read in ranges (RecordRun::numbered) is cut about every this
  // many bytes; 0: into four ranges a worker.
  int64_t range_bytes = 0;
};
RunParallelism& RunParallel();
// The worker threads a run gets: 0 when it is to be done on one thread.
// One processor stays with the frame's thread where it reads the list for
// the workers; where it only watches them (a list read in ranges), every
// processor gets a worker.
int RunWorkerThreads(int64_t list_bytes, bool frame_reads = true);
// The most a run gets, however many processors there are: each worker's
// batches add to the run's memory.
inline constexpr int kMostRunWorkers = 16;

}  // namespace tabrook
