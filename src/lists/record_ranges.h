#pragma once
// The records of a run, read in ranges of the list by worker threads at
// once. The list from a record's start to its end is cut at about even
// steps into ranges; each worker takes the next range not yet taken, reads
// it with reads of its own and runs its own step over its records. The
// frame's thread only watches: it shows the counters the workers publish
// now and then, stops them on Esc and gives the run's first error.
//
// A run that writes has each worker write a range's records into memory
// and then, once every range before it is written, to the run's writers
// itself: the bytes go from the worker's own reads through its own step to
// the file while they are still in its processor's cache, which a reading
// thread handing its buffers on could not give. A range of such a run is
// of a set size, so the memory stays the same whatever the list.
//
// A range starts right after a record end that every reading of the list
// meets wherever it starts before it: in a CR-LF list a CR that follows no
// LF (a CR after a LF may be data), with the LF after it; in a LF list any
// LF. Each range is cut at the first such end at or after its step; two
// ranges cut at the same end leave the one between them empty. Ranges
// other than the last so end where a record ends: a Ctrl-Z in them is
// data, and only the last one meets the list's end mark. A list of fixed
// records that a tail of CR, LF and Ctrl-Z bytes ends is cut only where
// data follows the record end, so that no range but the one read to the
// end of the file holds any of that tail.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "lists/in_order_turns.h"
#include "lists/line_end.h"
#include "lists/processing_frame.h"
#include "lists/record_reader.h"
#include "lists/record_writer.h"
#include "platform/file_system.h"

namespace tabrook {

// Where a range may start at `from` or after: right after the first sure
// record end (see above) whose end byte is at `from` or after and before
// `limit` (-1: the end of the file); -1 when there is none. `from` > 0: the
// byte before it is read too. With `data_after`, only a sure end followed
// by a byte that is no CR, LF or Ctrl-Z (a list whose blank tail ends it,
// RecordReader::set_blank_tail_ends).
int64_t NextSureCut(const OpenFile& file, LineEnd line_end, int64_t from, int64_t limit,
                    FileStatus& status, bool data_after = false);

class RecordRanges {
 public:
  struct Setup {
    const OpenFile* file = nullptr;  // the list, opened by the frame's reader
    LineEnd line_end = LineEnd::kCrLf;
    bool blank_tail_ends = false;  // as the list's reader has it
    int64_t start = 0;             // where the records to read begin
    int64_t list_bytes = 0;        // the list's size when the run began
    int64_t range_bytes = 0;       // about where the cuts are; 0: four ranges a thread
    size_t block_bytes = 0;        // of each worker's reads
    size_t counters = 0;
    std::function<RecordStep(StepFor)> make_step;
    std::function<RecordsStep(StepFor)> make_records_step;  // may be empty
    // The run's writers (a run that only reads has none), which the
    // workers write the ranges to in the list's order; the caller leaves
    // them alone until the ranges are gone.
    RecordWriter* out = nullptr;
    RecordWriter* side = nullptr;
  };
  // Makes the workers' steps (on the caller's thread) and starts up to
  // `threads` threads; see started().
  RecordRanges(const Setup& setup, int threads, bool start_threads = true);
  // Stops the workers and waits for them.
  ~RecordRanges();
  RecordRanges(const RecordRanges&) = delete;
  RecordRanges& operator=(const RecordRanges&) = delete;

  // Whether any thread could be started; when none could, RunHere reads
  // the ranges.
  bool started() const { return started_ > 0; }
  // Every range on the caller's thread, one after another: `watch` is
  // called now and then between records with the records done since the
  // last call, and may Stop the run.
  void RunHere(const std::function<void(int64_t records)>& watch);

  // Waits until every range is done (true) or `milliseconds` have passed.
  bool WaitDone(int milliseconds);
  // The workers stop before their next few records.
  void Stop();

  // The bytes of the list read so far and the counters so far, as the
  // workers last published them; what `out` had been given once the ranges
  // written so far were written.
  int64_t bytes_read();
  int64_t bytes_written() const { return bytes_written_.load(std::memory_order_relaxed); }
  void AddCounters(std::vector<int64_t>& counters);

  // Once done: the first error in the list's order, or the exception a
  // step threw there (thrown again here).
  FileStatus status();

 private:
  struct Worker {
    RecordStep step;
    RecordsStep records_step;  // many records at once, if the run has one
    RecordReader reader;
    std::unique_ptr<RunContext> context;
    std::vector<int64_t> published;  // its counters as last published
    int64_t bytes_published = 0;     // of the ranges done, and of the one it reads
    int64_t bytes_done = 0;          // of the ranges it finished
    RecordWriter out, side;          // a writing run's range, in memory
    size_t number = 0;               // its number among the turns' waiters
    std::thread thread;
    explicit Worker(size_t block_bytes) : reader(block_bytes) {}
  };

  void Work(Worker& worker);
  void ReadRange(Worker& worker, size_t range, const std::function<void(int64_t)>* watch);
  // A writing run's range once read: waits for its turn, writes what the
  // worker made of it unless the run stopped or a range before it failed,
  // and passes the turn on. Every range taken goes through here once.
  void WriteInTurn(Worker& worker, size_t range);
  // Records many at a time, counted in `records`: taken by the records
  // step straight from the bytes read, or plain ones cut here for the
  // record step. Gives the bytes taken.
  size_t TakeMany(Worker& worker, int64_t& records, FileStatus& st);
  // A range's records stop: the run stopped, or a range before it failed.
  bool Stopping(size_t range) const;
  void Failed(size_t range, const FileStatus& st, std::exception_ptr failure = nullptr);
  // The step of range k, or where the ranges end.
  int64_t StepAt(size_t k) const;

  const Setup setup_;
  int64_t range_bytes_ = 1;
  size_t ranges_ = 0;
  std::vector<std::unique_ptr<Worker>> workers_;
  int started_ = 0;
  std::atomic<size_t> next_{0};  // the next range to take
  std::atomic<bool> stop_{false};
  // The first range that failed, and how; no range after it goes on.
  std::atomic<size_t> failed_range_;
  FileStatus failure_status_;
  std::exception_ptr failure_;

  std::mutex mutex_;  // of what the workers publish, of the turns and of the end
  std::condition_variable done_;
  int working_ = 0;     // threads still taking ranges
  InOrderTurns turns_;  // of a writing run's ranges, to be written
  std::atomic<int64_t> bytes_written_{0};
};

}  // namespace tabrook
