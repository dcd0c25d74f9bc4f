#pragma once
// The records of a run done by several threads at once. The frame reads the
// list and fills batches of a few hundred kilobytes of records in the
// list's order; worker threads, each with a step of its own, run over them
// into memory. The worker that finishes the oldest batch not yet written
// writes it to the run's writers, and every finished batch after it, so
// that the list is written in its order while the frame reads on; the
// frame takes the written batches back and adds up their counters. The
// frame's thread reads the list; the run's writers are the workers' while
// batches are on their way. A run streamed through one worker has a thread
// of its own write its batches, so that reading, the step and writing go
// on at once.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "lists/processing_frame.h"
#include "lists/record_reader.h"
#include "lists/record_writer.h"

namespace tabrook {

class RecordBatches {
 public:
  // The steps of the workers, one per thread, made on the caller's thread:
  // record steps, or block steps for a block run.
  struct StepMaker {
    std::function<RecordStep(StepFor)> record;
    std::function<BlockStep(StepFor)> block;
    // A block run streamed through one worker (BlockSharing::kInOrder):
    // this step sees every block in the list's order.
    BlockStep stream;
  };
  // Every context has `counters` counters; the steps write their records
  // with `line_end`, and the batches go to `out` and `side` (either may be
  // null for none), which the caller leaves alone until the batches are
  // gone. Without `start_threads` (or when no thread can be started) the
  // batches are done on the caller's thread as they are handed on.
  RecordBatches(const StepMaker& make, int threads, size_t batch_bytes, size_t counters,
                RecordReader& reader, LineEnd line_end, RecordWriter* out, RecordWriter* side,
                bool start_threads = true);
  // Stops the workers; what is still on its way is dropped, unwritten.
  ~RecordBatches();
  RecordBatches(const RecordBatches&) = delete;
  RecordBatches& operator=(const RecordBatches&) = delete;

  // Whether every batch is on its way: the oldest must be taken first.
  bool full() const { return pending_.size() == batches_.size(); }
  bool pending() const { return !pending_.empty(); }
  // Whether the oldest batch on its way is done and written.
  bool OldestWritten();

  // Reads records from `in` into the next batch, the first of them being
  // record number `first_record`, and hands it to the workers. Gives the
  // number of records read: 0 at the end of the records (or after an error
  // of the reader) and nothing is handed on. Not when full().
  int64_t Submit(RecordReader& in, int64_t first_record);
  // The same for a block run: whole blocks of `block` bytes (the last one
  // of the list shorter), each of which its step uses whole. Gives the
  // number of blocks.
  int64_t SubmitBlocks(RecordReader& in, size_t block, int64_t first_block);
  // The same for a streamed block run: the list's next bytes, which the
  // worker cuts into blocks of `block` bytes as the frame would, carrying
  // what a step did not use and a short block before the list's end on to
  // the next batch. Gives about the number of blocks.
  int64_t SubmitStream(RecordReader& in, size_t block);

  // The bytes of the list in the batches taken so far.
  int64_t bytes_taken() const { return bytes_taken_; }
  // What `out` had been given once the batches taken so far were written.
  int64_t bytes_written() const { return bytes_written_; }

  // Waits until the oldest batch is written, adds its counters to
  // `counters` and gives its status: the first error of its step, else of
  // the writing. After a batch that failed nothing more is written.
  FileStatus TakeOldest(std::span<int64_t> counters);

 private:
  struct Batch {
    std::string_view view;    // the records (or blocks), one after another
    std::string bytes;        // where `view` is, unless it is in `taken`
    std::vector<char> taken;  // a buffer of the reader's with plain records
    bool plain = false;       // `view` as in the list: each record with its line end
    LineEnd line_end = LineEnd::kCrLf;
    size_t block = 0;          // a block run's block size: `view` is its blocks
    bool stream = false;       // a streamed block run's bytes
    bool last = false;         // a streamed run's last batch: the list ends with it
    std::vector<size_t> ends;  // else where each record ends in `bytes`
    int64_t first_record = 0;  // the number of the first of them
    RecordWriter out, side;    // what the step wrote, in memory
    std::vector<int64_t> counters;
    FileStatus status;
    std::exception_ptr failure;  // an exception the step threw
    bool done = false;           // the step has run over it
    bool written = false;        // its turn to be written has passed
    bool wrote = false;          // it did go to the writers
    FileStatus write_status;     // the writers' status after it
    int64_t written_after = 0;   // out's bytes_written() after it
  };
  struct Worker {
    RecordStep step;
    BlockStep block_step;
    std::unique_ptr<RunContext> context;
    std::string carried;  // a streamed run's bytes for the next batch
    std::string joined;   // a block of carried bytes and the batch's
    std::thread thread;
  };

  void Work(Worker& worker);
  void Run(Worker& worker, Batch& batch);
  void Hand(Batch& batch, int64_t first);
  void Release(Batch& batch) const;
  void RunStream(Worker& worker, Batch& batch);
  // After a batch is done: writes the finished batches at the head of
  // unwritten_, unless another thread is doing so already.
  void WriteFinished(std::unique_lock<std::mutex>& lock);
  // A streamed run's writing thread: the finished batches as they come.
  void WriteStream();
  void Write(Batch& batch);

  // A batch's buffers stay allocated up to this many times batch_bytes_.
  static constexpr size_t kKeptBytes = 4;

  const size_t batch_bytes_;
  RecordWriter* const out_;
  RecordWriter* const side_;
  // A streamed run's one worker has enough to do: its batches go to the
  // writers from a thread of its own, or, where none can be started, from
  // the frame's as it takes them.
  const bool streamed_;
  bool frame_writes_ = false;
  bool stream_writer_ = false;  // the writing thread runs
  std::thread writer_;
  std::vector<std::unique_ptr<Batch>> batches_;
  std::vector<std::unique_ptr<Worker>> workers_;
  int started_ = 0;             // the workers whose thread runs
  size_t next_ = 0;             // the batch to fill next
  std::deque<Batch*> pending_;  // handed on and not taken yet, oldest first
  int64_t bytes_taken_ = 0;
  int64_t bytes_written_ = 0;
  int64_t stream_blocks_ = 0;  // blocks a streamed run's worker has begun

  std::mutex mutex_;
  std::condition_variable work_ready_, batch_done_, stream_done_;
  std::deque<Batch*> queue_;      // handed on and not yet picked up by a worker
  std::deque<Batch*> unwritten_;  // handed on and not yet written, oldest first
  bool writing_ = false;          // a thread is writing batches
  bool writes_stopped_ = false;   // a batch failed: none after it is written
  bool stop_ = false;
};

}  // namespace tabrook
