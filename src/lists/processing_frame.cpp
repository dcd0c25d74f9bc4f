#include "lists/processing_frame.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "lists/record_batches.h"
#include "lists/record_ranges.h"
#include "lists/run_presenter.h"
#include "platform/process.h"
#include "platform/standard_streams.h"

namespace tabrook {

namespace {

// Asks whether the run is to stop (Esc) before the first record and then
// only now and then, so that a run makes no system call per record; once a
// stop is wanted the run stops before the next record.
class KeyWatch {
 public:
  // Whether it is time to look: before the first record, then when the
  // policy's records and milliseconds have passed. The counters are printed
  // at the same moments, so that neither costs anything per record.
  bool Due(int64_t records = 1) {
    using Clock = std::chrono::steady_clock;
    const KeyPolling& policy = RunKeyPolling();
    if (looked_) {
      countdown_ -= records;
      if (countdown_ > 0) return false;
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

 private:
  bool looked_ = false;
  int64_t countdown_ = 0;
  std::chrono::steady_clock::time_point last_;
};

bool Commit(WorkFile& work, Keep keep, RunPresenter& presenter) {
  FileStatus st = work.Finish();
  bool replaced = false;
  if (st.ok()) st = work.Commit(keep, replaced);
  if (!replaced) {
    work.Discard();
    presenter.FileError(st);
    return false;
  }
  presenter.Replaced();
  if (!st.ok()) presenter.FileError(st);  // the list is new; only the tidying failed
  presenter.Finished();
  return true;
}

void Discard(WorkFile& work, RunPresenter& presenter) {
  work.Discard();
  presenter.Aborted();
}

}  // namespace

// One run of the frame, from the opened window to the commit.
class FrameRun {
 public:
  FrameRun(const RunPlan& plan, const RunInputs& inputs, RunPresenter& presenter, RunWrites writes)
      : plan_(plan),
        inputs_(inputs),
        presenter_(presenter),
        writes_(writes),
        reader_(inputs.block_bytes),
        records_(std::get_if<RecordRun>(&plan.steps)),
        blocks_(std::get_if<BlockRun>(&plan.steps)),
        rewrite_(std::get_if<RewriteList>(&plan.use)) {}

  RunOutcome Go() {
    FileStatus st = ResolveRunTarget(inputs_.list, target_);
    if (!st.ok()) return Failed(st);
    if (rewrite_ && writes_ == RunWrites::kCommit) {
      st = CheckRunFamily(target_);
      if (!st.ok()) return Failed(st);
      work_ = std::make_unique<WorkFile>(target_, inputs_.block_bytes);
      st = work_->Create();
      if (!st.ok()) work_.reset();
      if (!st.ok()) return Failed(st);
      if (work_->replaced_leftover()) presenter_.LeftoverReplaced(target_.work);
    } else if (rewrite_ && writes_ == RunWrites::kStream && inputs_.stream) {
      discard_ = std::make_unique<RecordWriter>(inputs_.block_bytes);
      discard_->OpenOn(*inputs_.stream);
    } else if (rewrite_) {
      // A dry run: the new content goes nowhere, and is counted all the same.
      discard_ = std::make_unique<RecordWriter>(inputs_.block_bytes);
      st = discard_->Open(kNullDevice, CreateMode::kAppend);
      if (!st.ok()) return Failed(st);
    }
    st = reader_.Open(target_.file);
    if (!st.ok()) return Failed(st);
    if (inputs_.rest) reader_.ContinueWith(*inputs_.rest);

    RecordWriter* out = work_ ? &work_->writer() : discard_.get();
    // Records are written back with the list's own line end unless the plan
    // names another.
    if (out) out->set_line_end(rewrite_->line_end.value_or(reader_.line_end()));
    RunContext run(reader_, out, plan_.window.counters.size() + plan_.notices.size());
    run.frame_ = this;
    if (plan_.start) st = plan_.start(run);
    if (st.ok() && rewrite_ && rewrite_->side) run.side_ = rewrite_->side();
    if (run.side_) run.side_->set_line_end(run.line_end());
    bool aborted = false;
    // A block run that counts its bytes is not shared out; one whose step
    // keeps its state from block to block is streamed through a worker.
    const bool shared =
        records_ ? records_->apart : blocks_->sharing == BlockSharing::kApart && !blocks_->position;
    streamed_ = blocks_ && blocks_->sharing == BlockSharing::kInOrder;
    const int64_t size = list_bytes() < 0 ? INT64_MAX : list_bytes();
    const int threads = shared      ? RunWorkerThreads(size)
                        : streamed_ ? std::min(1, RunWorkerThreads(size))
                                    : 0;
    // The first step, unless every block goes to the workers' steps.
    if (st.ok() && records_)
      record_step_ = records_->make_step(StepFor::kFirst);
    else if (st.ok() && (streamed_ || threads == 0))
      block_step_ = blocks_->make_step(StepFor::kFirst);
    // A run that needs no record numbers has a large list read in ranges,
    // each by a worker with reads of its own: a file of known size.
    const bool in_ranges = threads > 0 && records_ && !records_->numbered && !inputs_.rest;
    if (st.ok())
      st = in_ranges     ? LoopRanges(run, RunWorkerThreads(size, false), aborted)
           : threads > 0 ? LoopBatches(run, threads, aborted)
                         : Loop(run, aborted);
    if (st.ok() && !aborted && plan_.finish) st = plan_.finish(run);
    if (st.ok() && out) st = out->status();
    const FileStatus closed = reader_.Close();
    if (st.ok() && !aborted) st = closed;
    if (discard_) {
      const FileStatus gone = discard_->Close();
      if (st.ok() && !aborted) st = gone;
    }
    if (!st.ok()) return Failed(st);
    presenter_.Settled();  // the counters as they end

    if (aborted) {
      if (work_)
        Discard(*work_, presenter_);
      else
        presenter_.Aborted();
      return RunOutcome::kAborted;
    }
    if (discard_) presenter_.Finished();
    if (work_ && !Commit(*work_, inputs_.keep, presenter_)) return RunOutcome::kFailed;
    for (size_t i = 0; i < plan_.notices.size(); ++i) {
      const int64_t count = run.counters_[plan_.window.counters.size() + i];
      if (count > 0) presenter_.Notice(NoticeText(plan_.notices[i], count));
    }
    return RunOutcome::kFinished;
  }

  // The list's size, or -1 when it goes on in a pipe.
  int64_t list_bytes() const {
    if (!inputs_.rest) return target_.info.size;
    return inputs_.rest_bytes < 0 ? -1 : target_.info.size + inputs_.rest_bytes;
  }

  // Whether the run may go on to its after step: a run that writes only
  // once it owns its work file, as the after step touches the family.
  bool Owned() const { return work_ || !rewrite_ || writes_ != RunWrites::kCommit; }

  // The family is free for other runs again.
  void Release() {
    if (!work_) return;
    const FileStatus st = work_->Release();
    if (!st.ok()) presenter_.FileError(st);
  }

  void ShowCounters(RunContext& run) const {
    RunProgress progress;
    progress.counters = run.counters_;
    progress.bytes_read = reader_.position();
    std::vector<int64_t> merged;  // the first step's counters and the workers'
    if (ranges_) {
      merged = run.counters_;
      ranges_->AddCounters(merged);
      progress.counters = merged;
      progress.bytes_read = ranges_->bytes_read();
    }
    progress.list_bytes = list_bytes();
    progress.bytes_written = batches_        ? batches_->bytes_written()
                             : ranges_       ? ranges_->bytes_written()
                             : run.has_out() ? run.out().bytes_written()
                                             : 0;
    presenter_.Progress(plan_.window, progress);
  }

 private:
  FileStatus Loop(RunContext& run, bool& aborted) {
    KeyWatch keys;
    FileStatus st;
    const bool by_record = records_ != nullptr;
    const size_t block = by_record ? 1 : std::max<size_t>(blocks_->block_bytes, 1);
    RecordWriter* out = run.has_out() ? &run.out() : nullptr;
    while (st.ok()) {
      if (by_record ? !reader_.MoreRecords() : reader_.Peek(1).empty()) break;
      if (keys.Due()) {
        if (run.record_number_ > 0) ShowCounters(run);
        if (presenter_.StopWanted()) {
          aborted = true;
          break;
        }
      }
      if (by_record) {
        std::string_view record;
        if (!reader_.ReadRecord(record)) break;
        ++run.record_number_;
        st = record_step_(record, run);
      } else {
        const std::string_view bytes = reader_.Peek(block);
        if (bytes.empty()) break;
        size_t consumed = bytes.size();
        ++run.record_number_;
        st = block_step_(bytes, consumed, run);
        reader_.Skip(std::clamp<size_t>(consumed, 1, bytes.size()));
        if (blocks_->position) run.counter(*blocks_->position) = reader_.position();
      }
      if (st.ok() && out && !out->status().ok()) st = out->status();
      presenter_.Step();
    }
    if (run.record_number_ > 0) ShowCounters(run);
    if (st.ok()) st = reader_.status();
    return st;
  }

  // Batches of records (or blocks) done by worker threads, their results
  // written in the list's order; a record run's first record is done first
  // by the first step.
  FileStatus LoopBatches(RunContext& run, int threads, bool& aborted) {
    KeyWatch keys;
    FileStatus st;
    const bool by_record = records_ != nullptr;
    int64_t last_batch = 0;
    if (by_record) {
      std::string_view record;
      if (!reader_.MoreRecords()) return reader_.status();
      if (keys.Due() && presenter_.StopWanted()) {
        aborted = true;
        return st;
      }
      if (!reader_.ReadRecord(record)) return reader_.status();
      run.record_number_ = last_batch = 1;
      st = record_step_(record, run);
      if (st.ok() && run.has_out()) st = run.out().status();
      presenter_.Step();
    }

    RecordWriter* out = run.has_out() ? &run.out() : nullptr;
    const RunParallelism& parallel = RunParallel();
    RecordBatches::StepMaker steps;
    if (records_) steps.record = records_->make_step;
    if (blocks_ && streamed_) steps.stream = block_step_;
    if (blocks_ && !streamed_) steps.block = blocks_->make_step;
    RecordBatches batches(steps, threads, parallel.batch_bytes, run.counters_.size(), reader_,
                          run.line_end(), out, run.side_, parallel.threads_to_be_had);
    // The writers are the workers' now: the counters show what they wrote.
    const InFlight<const RecordBatches> in_flight(batches_, batches);
    const size_t block = by_record ? 1 : std::max<size_t>(blocks_->block_bytes, 1);
    while (st.ok()) {
      while (st.ok() && batches.pending() && (batches.full() || batches.OldestWritten()))
        st = Take(batches, run);
      if (!st.ok()) break;
      if (keys.Due(last_batch)) {
        if (run.record_number_ > 0) ShowCounters(run);
        if (presenter_.StopWanted()) {
          aborted = true;
          break;
        }
      }
      last_batch = by_record   ? batches.Submit(reader_, run.record_number_ + 1)
                   : streamed_ ? batches.SubmitStream(reader_, block)
                               : batches.SubmitBlocks(reader_, block, run.record_number_ + 1);
      if (last_batch == 0) break;
      run.record_number_ += last_batch;
      presenter_.Step();
    }
    while (st.ok() && !aborted && batches.pending()) st = Take(batches, run);
    if (run.record_number_ > 0) ShowCounters(run);
    if (st.ok()) st = reader_.status();
    return st;
  }

  // The records after the first read in ranges of the list by worker
  // threads (record_ranges.h), which also write them in the list's order;
  // this thread shows their counters and stops them on Esc. The first
  // record is done first by the first step.
  FileStatus LoopRanges(RunContext& run, int threads, bool& aborted) {
    KeyWatch keys;
    if (!reader_.MoreRecords()) return reader_.status();
    if (keys.Due() && presenter_.StopWanted()) {
      aborted = true;
      return {};
    }
    std::string_view record;
    if (!reader_.ReadRecord(record)) return reader_.status();
    run.record_number_ = 1;
    FileStatus st = record_step_(record, run);
    if (st.ok() && run.has_out()) st = run.out().status();
    presenter_.Step();
    // Past the first record's line end, where the ranges begin.
    if (!st.ok() || !reader_.MoreRecords()) {
      ShowCounters(run);
      return st.ok() ? reader_.status() : st;
    }

    const RunParallelism& parallel = RunParallel();
    RecordRanges::Setup setup;
    setup.file = &reader_.file();
    setup.line_end = reader_.line_end();
    setup.blank_tail_ends = reader_.blank_tail_ends();
    setup.start = reader_.position();
    setup.list_bytes = list_bytes();
    setup.range_bytes = parallel.range_bytes;
    setup.block_bytes = inputs_.block_bytes;
    setup.counters = run.counters_.size();
    setup.make_step = records_->make_step;
    setup.make_records_step = records_->make_records_step;
    if (run.has_out()) {
      // The workers write the ranges in turn: each range's output waits in
      // memory for the ranges before it, so ranges are a batch's size.
      setup.out = &run.out();
      setup.side = run.side_;
      setup.range_bytes = int64_t(parallel.batch_bytes);
    }
    RecordRanges ranges(setup, threads, parallel.threads_to_be_had);
    const InFlight<RecordRanges> in_flight(ranges_, ranges);
    const auto watch = [&](int64_t records) {
      if (keys.Due(records)) {
        ShowCounters(run);
        if (presenter_.StopWanted()) {
          aborted = true;
          ranges.Stop();
        }
      }
      presenter_.Step();
    };
    if (!ranges.started()) ranges.RunHere(watch);
    const KeyPolling& polling = RunKeyPolling();
    while (!ranges.WaitDone(std::max(1, polling.milliseconds))) watch(polling.records);
    ShowCounters(run);  // the counters as the workers left them
    ranges.AddCounters(run.counters_);
    st = ranges.status();
    return aborted ? FileStatus{} : st;
  }

  FileStatus Take(RecordBatches& batches, RunContext& run) {
    const FileStatus st = batches.TakeOldest(run.counters_);
    if (blocks_ && blocks_->position) run.counter(*blocks_->position) = batches.bytes_taken();
    return st;
  }

  // Points batches_ or ranges_ at a run's batches or ranges while they
  // are on their way, however the loop ends.
  template <typename T>
  struct InFlight {
    InFlight(T*& slot, T& value) : slot_(slot) { slot_ = &value; }
    ~InFlight() { slot_ = nullptr; }
    T*& slot_;
  };

  // Nothing of the list changes: the work file goes, the user is told.
  RunOutcome Failed(const FileStatus& st) {
    reader_.Close();
    if (work_) work_->Discard();
    if (discard_) discard_->Close();
    presenter_.FileError(st);
    return RunOutcome::kFailed;
  }

  const RunPlan& plan_;
  const RunInputs& inputs_;
  RunPresenter& presenter_;
  const RunWrites writes_;
  RunTarget target_;
  RecordReader reader_;
  std::unique_ptr<WorkFile> work_;
  std::unique_ptr<RecordWriter> discard_;
  const RecordRun* const records_;  // one of these two
  const BlockRun* const blocks_;
  const RewriteList* const rewrite_;        // none for a run that only reads
  RecordStep record_step_;                  // the first step
  const RecordBatches* batches_ = nullptr;  // a run's batches on their way
  BlockStep block_step_;
  bool streamed_ = false;           // a block run streamed through one worker
  RecordRanges* ranges_ = nullptr;  // while a run reads in ranges
};

std::string NoticeText(const std::string& text, int64_t count) {
  std::string told = text;
  const size_t at = told.find('#');
  if (at != std::string::npos) told.replace(at, 1, std::to_string(count));
  return told;
}

void RunContext::ShowCounters() {
  if (frame_) frame_->ShowCounters(*this);
}

RunOutcome RunProcessingFrame(const RunPlan& plan, const RunInputs& inputs, RunPresenter& presenter,
                              RunWrites writes) {
  // A window counter declared after a notice would share its number.
  if (!plan.NoticesInPlace()) throw std::logic_error("run plan: counters after its notices");
  presenter.Begin(plan.window);
  FrameRun run(plan, inputs, presenter, writes);
  const RunOutcome outcome = run.Go();
  presenter.End();
  if (plan.after && run.Owned()) {
    const bool replaced =
        outcome == RunOutcome::kFinished && !plan.read_only() && writes != RunWrites::kDiscard;
    const FileStatus st = plan.after(replaced);
    if (!st.ok()) presenter.FileError(st);
  }
  run.Release();
  return outcome;
}

KeyPolling& RunKeyPolling() {
  static KeyPolling polling;
  return polling;
}

RunParallelism& RunParallel() {
  static RunParallelism parallel;
  return parallel;
}

int RunWorkerThreads(int64_t list_bytes, bool frame_reads) {
  const RunParallelism& parallel = RunParallel();
  if (list_bytes < parallel.min_list_bytes) return 0;
  if (parallel.threads > 0) return parallel.threads;
  const int processors = UsableProcessors();
  if (processors < 2) return 0;
  return std::min(frame_reads ? processors - 1 : processors, kMostRunWorkers);
}

}  // namespace tabrook
