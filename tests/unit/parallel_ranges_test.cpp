// Runs that only read and need no record numbers (AutoSize's measuring
// pass) read a large list in ranges, each by a worker thread with reads of
// its own: on lists made to trip the cutting (a CR after a lone LF at every
// cut, LF-CR runs and records longer than a range, Ctrl-Z bytes near the
// cuts and the end mark, empty records, LF lists) they see exactly the
// records, counters and widths of the run on one thread, and end the same
// way on Esc, a read error and a step that throws.

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "convert/to_fixed_run.h"
#include "faulty_file_system.h"
#include "lists/processing_frame.h"
#include "lists/run_presenter.h"
#include "temp_dir.h"

namespace tabrook {
namespace {

using namespace std::string_literals;

// What a run showed: the last counters and bytes read, how it ended.
class Watcher : public RunPresenter {
 public:
  // StopWanted says yes from its `stop_at`-th question on (0: never).
  explicit Watcher(int stop_at = 0) : stop_at_(stop_at) {}

  void Begin(const ProgressWindow&) override {}
  void Progress(const ProgressWindow&, const RunProgress& progress) override {
    counters.assign(progress.counters.begin(), progress.counters.end());
    bytes_read = progress.bytes_read;
  }
  bool StopWanted() override {
    const bool stop = stop_at_ > 0 && ++asked_ >= stop_at_;
    if (stop) stop_said = true;
    return stop;
  }
  void Step() override {}
  void Settled() override {}
  void Finished() override {}
  void Notice(const std::string&) override {}
  void Aborted() override {}
  void FileError(const FileStatus& st) override { error = st; }
  void End() override {}

  std::vector<int64_t> counters;
  int64_t bytes_read = -1;
  FileStatus error;
  std::atomic<bool> stop_said{false};

 private:
  int stop_at_, asked_ = 0;
};

// A read-only run that keeps every record it is given, each step its own,
// and counts them; the first record with its number.
struct Kept {
  std::mutex mutex;  // of `steps`, made on the frame's thread only but read at the end
  std::vector<std::shared_ptr<std::vector<std::string>>> steps;
  int64_t first_number = -1;
  std::string first;
  int workers_made = 0;

  std::vector<std::string> Sorted() {
    std::vector<std::string> all;
    for (const auto& step : steps) all.insert(all.end(), step->begin(), step->end());
    std::sort(all.begin(), all.end());
    return all;
  }
};

RunPlan KeepingPlan(Kept& kept, std::function<void(StepFor, std::string_view)> also = {}) {
  RunPlan plan;
  plan.use = ReadOnly{};
  const Counter records = plan.window.AddCounter(10, 34);
  const auto make = [&kept, records, also](StepFor made_for) -> RecordStep {
    auto mine = std::make_shared<std::vector<std::string>>();
    {
      std::lock_guard lock(kept.mutex);
      kept.steps.push_back(mine);
      kept.workers_made += made_for == StepFor::kWorker;
    }
    return [&kept, mine, records, also, made_for](std::string_view record, RunContext& run) {
      if (made_for == StepFor::kFirst && kept.first_number < 0) {
        kept.first_number = run.record_number();
        kept.first = record;
      }
      if (also) also(made_for, record);
      mine->emplace_back(record);
      ++run.counter(records);
      return FileStatus{};
    };
  };
  plan.steps = RecordRun{.make_step = make, .apart = true, .numbered = false};
  return plan;
}

struct Sharing {
  int threads;
  int64_t range_bytes;
  bool threads_to_be_had = true;
  size_t block_bytes = 0;  // of the readers
};

class ParallelRangesTest : public ::testing::Test {
 protected:
  ~ParallelRangesTest() override {
    RunParallel() = {};
    RunKeyPolling() = {};
  }

  static void OneThread() {
    RunParallel() = {};
    RunParallel().min_list_bytes = INT64_MAX;
  }
  static void Share(const Sharing& s) {
    RunParallel() = {};
    RunParallel().threads = s.threads;
    RunParallel().min_list_bytes = 0;
    RunParallel().range_bytes = s.range_bytes;
    RunParallel().threads_to_be_had = s.threads_to_be_had;
  }

  RunInputs Inputs(size_t block_bytes = 0) const {
    RunInputs inputs;
    inputs.list = list;
    inputs.block_bytes = block_bytes;
    return inputs;
  }

  struct Seen {
    RunOutcome outcome;
    std::vector<std::string> records;  // sorted
    std::vector<int64_t> counters;
    int64_t bytes_read;
    int64_t first_number;
    std::string first;
    int workers_made;
  };
  Seen Keep(size_t block_bytes = 0) {
    Kept kept;
    Watcher watcher;
    const RunOutcome outcome = RunProcessingFrame(KeepingPlan(kept), Inputs(block_bytes), watcher);
    return {outcome,           kept.Sorted(), watcher.counters, watcher.bytes_read,
            kept.first_number, kept.first,    kept.workers_made};
  }

  TempDir dir;
  const std::string list = dir / "names.txt";
};

// Lists whose every stretch is a trap for a cut: each is repeated so that
// with ranges of 1 to 23 bytes a cut falls at and around every byte of it.
struct Trap {
  const char* name;
  std::string bytes;
};

std::vector<Trap> Traps() {
  const std::string long_record(300, 'L');
  std::string lf_cr;
  for (int i = 0; i < 40; ++i) lf_cr += "\n\r";
  return {
      {"a CR after a lone LF", "ab\n\rcd\r\nx\n\r\r\ny\r\n\n\r\n"},
      {"a LF-CR run longer than a range", "x" + lf_cr + "y\r\nz\r\n"},
      {"a record longer than a range", long_record + "\r\nshort\r\n" + long_record + "\r"},
      {"Ctrl-Z bytes inside records",
       "a\x1A"
       "b\r\n\x1A\r\n\x1A\x1A\r\nc\x1A\r\n"},
      {"empty records", "\r\n\r\n\r\r\n\r\rq\r\n"},
      {"a CR alone and a NUL", "one\rtwo\0three\r\n"s},
  };
}

std::string Repeated(const std::string& head, const std::string& bytes, int times) {
  std::string list = head;
  for (int i = 0; i < times; ++i) list += bytes;
  return list;
}

TEST_F(ParallelRangesTest, RangesSeeTheRecordsAndCountersOfOneThread) {
  struct List {
    std::string name, bytes;
  };
  std::vector<List> lists;
  for (const Trap& trap : Traps()) {
    lists.push_back({trap.name, Repeated("Name,City\r\n", trap.bytes, 6)});
    // The end mark right after a trap, and a last record without its end.
    lists.push_back({std::string(trap.name) + ", then the end mark",
                     Repeated("Name,City\r\n", trap.bytes, 3) + "\x1A\x1A\x1A"});
    lists.push_back({std::string(trap.name) + ", no last line end",
                     Repeated("Name,City\r\n", trap.bytes, 3) + "last\n\r"});
  }
  lists.push_back(
      {"a LF list",
       Repeated("Name,City\n", "a\rb\n\n\r\n\x1A\n" + std::string(50, 'x') + "\n", 5) + "\x1A"});
  lists.push_back({"only the first record", "Name,City\r\n"});
  lists.push_back({"the first record and the end mark", "Name,City\r\n\x1A"});
  lists.push_back({"one huge record after the first", "h\r\n" + std::string(5000, 'r') + "\r\n"});

  for (const List& l : lists) {
    SCOPED_TRACE(l.name);
    TempDir::Write(list, l.bytes);
    OneThread();
    const Seen one = Keep();
    ASSERT_EQ(one.outcome, RunOutcome::kFinished);
    ASSERT_EQ(one.workers_made, 0);
    std::vector<Sharing> sharings;
    for (int64_t range = 1; range <= 23; ++range) sharings.push_back({3, range});
    sharings.push_back({5, 0});            // four ranges a worker
    sharings.push_back({2, 64, true, 5});  // readers of 5-byte blocks: a CR at a block's end
    sharings.push_back({3, 7, false});     // no thread to be had: ranges on the frame's thread
    for (const Sharing& s : sharings) {
      SCOPED_TRACE(std::to_string(s.threads) + " threads, ranges of " +
                   std::to_string(s.range_bytes) + (s.threads_to_be_had ? "" : ", no thread") +
                   (s.block_bytes ? ", blocks of " + std::to_string(s.block_bytes) : ""));
      Share(s);
      const Seen many = Keep(s.block_bytes);
      EXPECT_EQ(many.outcome, RunOutcome::kFinished);
      EXPECT_EQ(many.records, one.records);
      EXPECT_EQ(many.counters, one.counters);
      EXPECT_EQ(many.bytes_read, one.bytes_read);
      EXPECT_EQ(many.first_number, 1);
      EXPECT_EQ(many.first, one.first);
      EXPECT_EQ(many.workers_made, one.records.size() > 1 ? s.threads : 0);
      if (HasFailure()) return;  // one broken cut shows; the rest would repeat it
    }
  }
}

// AutoSize measures in ranges what it measures on one thread: the header
// left out or not, quoted values, lone LFs and Ctrl-Z bytes near the cuts.
TEST_F(ParallelRangesTest, AutoSizeMeasuresTheWidthsOfOneThread) {
  std::string bytes = "A very long header name,B,C\r\n";
  for (int i = 0; i < 3000; ++i) {
    bytes += std::string(i % 17, 'a') + ",\"" + std::string(i % 5, 'q') + ",x\"," +
             std::to_string(i * 7919 % 100003);
    bytes += i % 97 == 0 ? "\n\r" : i % 89 == 0 ? "\x1A\r\n" : "\r\n";
  }
  bytes += "\x1A";
  TempDir::Write(list, bytes);
  for (const bool exclude_first : {true, false}) {
    SCOPED_TRACE(exclude_first ? "header left out" : "header measured");
    const auto measure = [&] {
      auto widths = std::make_shared<std::vector<int>>();
      Watcher watcher;
      EXPECT_EQ(RunProcessingFrame(AutoSizePlan(exclude_first, 3, widths), Inputs(), watcher),
                RunOutcome::kFinished);
      return std::make_pair(*widths, watcher.counters);
    };
    OneThread();
    const auto one = measure();
    // 31 records end in LF-CR, which is data: each runs on into the next.
    ASSERT_EQ(one.second, std::vector<int64_t>{exclude_first ? 2969 : 2970});
    for (const Sharing& s : {Sharing{4, 0}, Sharing{3, 333}, Sharing{2, 4096, false}}) {
      Share(s);
      EXPECT_EQ(measure(), one);
    }
  }
}

// AutoSize takes whole blocks of records at once in ranges: on the lists
// made to trip the cuts, and on records that end inside quotes, it measures
// and counts what it does on one thread, wherever the cuts and the blocks
// of the readers fall.
TEST_F(ParallelRangesTest, AutoSizeInBlocksMeasuresTheTrapsAsOneThread) {
  std::vector<Trap> lists;
  for (const Trap& trap : Traps())
    lists.push_back({trap.name, Repeated("Name,City\r\n", trap.bytes, 6) + "\x1A"});
  lists.push_back({"quotes across a record end",
                   Repeated("Name,City\r\n", "\"a,\r\nbb\",c\r\n\"\"\"x\",,y\r\n", 6)});
  lists.push_back(
      {"wide records",
       Repeated("N,C\r\n", std::string(70, 'w') + ",\"" + std::string(90, 'q') + "\"\r\n", 6)});
  lists.push_back(
      {"a LF list",
       Repeated("Name,City\n", "a\r,b\n\n\r\n\"x\ny\",z\n" + std::string(50, 'x') + ",\n", 6)});
  for (const Trap& l : lists) {
    SCOPED_TRACE(l.name);
    TempDir::Write(list, l.bytes);
    for (const bool exclude_first : {true, false}) {
      const auto measure = [&](size_t block_bytes) {
        auto widths = std::make_shared<std::vector<int>>();
        Watcher watcher;
        EXPECT_EQ(RunProcessingFrame(AutoSizePlan(exclude_first, 2, widths), Inputs(block_bytes),
                                     watcher),
                  RunOutcome::kFinished);
        return std::make_pair(*widths, watcher.counters);
      };
      OneThread();
      const auto one = measure(0);
      for (int64_t range = 1; range <= 23; range += 2) {
        Share({3, range});
        ASSERT_EQ(measure(0), one) << "ranges of " << range;
      }
      Share({2, 64});
      ASSERT_EQ(measure(5), one) << "readers of 5-byte blocks";
    }
  }
}

// Counted from the processors the process may run on, a run in ranges
// gives each of them a worker: the frame's thread only watches.
TEST_F(ParallelRangesTest, EveryProcessorTheProcessMayRunOnGetsAWorker) {
  std::string bytes = "Name,City\r\n";
  for (int i = 0; i < 200; ++i) bytes += "n" + std::to_string(i) + ",c\r\n";
  TempDir::Write(list, bytes);
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  std::vector<int> mine;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &all)) mine.push_back(cpu);
  if (mine.size() < 2) GTEST_SKIP() << "one processor: no run is shared out";
  for (const size_t allowed : {size_t(2), std::min(mine.size(), size_t(kMostRunWorkers))}) {
    SCOPED_TRACE(std::to_string(allowed) + " processors allowed");
    cpu_set_t some;
    CPU_ZERO(&some);
    for (size_t i = 0; i < allowed; ++i) CPU_SET(mine[i], &some);
    ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
    Share({0, 0});  // the workers counted from the processors, four ranges each
    EXPECT_EQ(Keep().workers_made, int(allowed));
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

// Esc, a read error and a step that throws end a run in ranges as they end
// it on one thread; once stopped, the workers take no further range.
TEST_F(ParallelRangesTest, EscAReadErrorOrAThrowEndTheRunAsOnOneThread) {
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += "record " + std::to_string(i) + "\r\n";
  TempDir::Write(list, bytes);
  RunKeyPolling() = {1, 0};  // a look before every record on one thread
  const Sharing sharing{3, 1000};

  struct Stop {
    const char* name;
    int stop_at;
    bool workers_wait;  // for the stop before each record
  };
  for (const Stop& c : {Stop{"Esc before the first record", 1, false},
                        Stop{"Esc while the workers read", 3, true}}) {
    SCOPED_TRACE(c.name);
    for (const bool ranges : {false, true}) {
      ranges ? Share(sharing) : OneThread();
      Kept kept;
      Watcher watcher(c.stop_at);
      std::atomic<int> stepped{0};
      const auto wait = [&](StepFor made_for, std::string_view) {
        ++stepped;
        while (c.workers_wait && made_for == StepFor::kWorker && !watcher.stop_said)
          std::this_thread::yield();
      };
      EXPECT_EQ(RunProcessingFrame(KeepingPlan(kept, wait), Inputs(), watcher),
                RunOutcome::kAborted);
      EXPECT_LT(stepped, 20000 / 2);
    }
  }

  // Ranges of 60000 bytes: a bad byte in the middle of one (a worker's
  // reader meets it), at a cut (the look for the cut does), near the end.
  FaultyFileSystem files;
  const int64_t first_cut = int64_t(bytes.find('\n')) + 1 + 60000;
  for (const int64_t bad : {int64_t(bytes.size() / 2), first_cut, int64_t(bytes.size() - 3)}) {
    SCOPED_TRACE("a bad byte at " + std::to_string(bad));
    files.FailReadsOfByte(list, bad, EIO);
    FileStatus errors[2];
    for (const bool ranges : {false, true}) {
      ranges ? Share({3, 60000}) : OneThread();
      Kept kept;
      Watcher watcher;
      EXPECT_EQ(RunProcessingFrame(KeepingPlan(kept), Inputs(), watcher), RunOutcome::kFailed);
      errors[ranges] = watcher.error;
    }
    EXPECT_EQ(errors[0].error, EIO);
    EXPECT_EQ(errors[1].error, errors[0].error);
    EXPECT_EQ(errors[1].call, errors[0].call);
    EXPECT_EQ(errors[1].path, errors[0].path);
  }
  files.FailReadsOfByte(list, -1, 0);

  for (const bool ranges : {false, true}) {
    SCOPED_TRACE(ranges ? "in ranges" : "on one thread");
    ranges ? Share(sharing) : OneThread();
    Kept kept;
    Watcher watcher;
    const auto breaks = [](StepFor, std::string_view record) {
      if (record == "record 15000") throw std::runtime_error("step broke");
    };
    EXPECT_THROW(RunProcessingFrame(KeepingPlan(kept, breaks), Inputs(), watcher),
                 std::runtime_error);
  }
}

}  // namespace
}  // namespace tabrook
