// Runs whose records are shared out to worker threads: every operation
// leaves the same files and shows the same screens as on one thread, the
// workers see every record once with its number, and Esc, a failing step
// and a step that throws lose nothing.

#include <gtest/gtest.h>
#include <sched.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "every_operation_runs.h"
#include "lists/processing_frame.h"
#include "lists/record_reader.h"
#include "lists/record_writer.h"
#include "lists/run_presenter.h"
#include "platform/process.h"
#include "platform/scripted_console.h"
#include "snapshot_console.h"

namespace tabrook {
namespace {

using namespace std::string_literals;

// Every worker gets batches of about `batch_bytes`, so that a small list
// makes many of them. Without threads to be had, the batches are done on
// the frame's thread.
void ShareOut(int threads, size_t batch_bytes, bool threads_to_be_had = true) {
  RunParallel() = {threads, 0, batch_bytes, threads_to_be_had};
}

struct Sharing {
  int threads;
  size_t batch_bytes;
  bool threads_to_be_had;

  void Use() const { ShareOut(threads, batch_bytes, threads_to_be_had); }
  std::string Name() const {
    return std::to_string(threads) + " threads, batches of " + std::to_string(batch_bytes) +
           (threads_to_be_had ? "" : ", no thread to be had");
  }
};

void OneThread() {
  RunParallel() = {};
  RunParallel().min_list_bytes = INT64_MAX;
}

// The list with records that are no plain run up to a CR (a NUL, a lone LF,
// a CR alone, one longer than a batch, 50 that are only a NUL, blank ones)
// after its 40th record, blank records and a record that starts with a
// Ctrl-Z before its end, then 100 records that are blank or only a Ctrl-Z
// and the end mark: records to most operations, the blank tail that ends a
// list of fixed records to the one that reads them.
std::string WithOddRecords(const std::string& list) {
  size_t at = 0;
  for (int i = 0; i < 40; ++i) at = list.find("\r\n", at) + 2;
  std::string odd =
      "nul\0inside,x,y\r\nlone\nlf,x,y\r\ncr alone,x,y\r"s + std::string(3000, 'L') + ",x,y\r\n";
  for (int i = 0; i < 50; ++i) odd += "\0\r\n"s;
  odd += "\r\n\r\n";
  std::string tail;
  for (int i = 0; i < 100; ++i) tail += i % 7 ? "\r\n" : "\x1A\r\n";
  return list.substr(0, at) + odd + list.substr(at) + "\r\n\r\n\x1A" + "inside\r\n" + tail +
         "\x1A\x1A";
}

// The same bytes with each CR-LF a LF: a LF list, whose CRs left are data.
std::string LfForm(std::string list) {
  for (size_t at = list.find("\r\n"); at != std::string::npos; at = list.find("\r\n", at))
    list.erase(at, 1);
  return list;
}

class ParallelRunsTest : public EveryOperationTest {
 protected:
  ~ParallelRunsTest() override { RunParallel() = {}; }

  struct Result {
    DirectoryFiles files;
    std::vector<std::string> screens;  // every screen that waited for a key
  };

  Result Run(const Operation& op, const std::string& list) {
    SnapshotConsole user;
    RunOn(op, list, op.others, user);
    Result result;
    result.files = dir.Files();
    for (size_t i = 0; i < user.snapshots.size(); ++i) {
      std::string screen;
      for (int row = 1; row <= 25; ++row) screen += user.Row(i, row) + "\n";
      result.screens.push_back(screen);
    }
    return result;
  }
};

TEST_F(ParallelRunsTest, EveryOperationLeavesTheSameFilesAndScreensAsOnOneThread) {
  ASSERT_TRUE(dir.ok());
  for (const Operation& op : EveryOperation()) {
    const std::string odd = WithOddRecords(op.list);
    for (const auto& [list, form] : {std::pair{op.list, ""}, std::pair{odd, ", odd records"},
                                     std::pair{LfForm(odd), ", odd records, LF"}}) {
      SCOPED_TRACE(op.name + form);
      OneThread();
      const Result one = Run(op, list);
      for (const Sharing& sharing : {Sharing{1, 1, true}, Sharing{3, 100, true},
                                     Sharing{4, 5000, true}, Sharing{3, 100, false}}) {
        SCOPED_TRACE(sharing.Name());
        sharing.Use();
        const Result many = Run(op, list);
        EXPECT_EQ(many.files, one.files);
        EXPECT_EQ(many.screens, one.screens);
      }
    }
  }
}

class ParallelFrameTest : public ScreenTest {
 protected:
  ParallelFrameTest() {
    UseListIn(dir);
    ShareOut(3, 64);
  }
  ~ParallelFrameTest() override {
    RunParallel() = {};
    RunKeyPolling() = {};
  }

  std::string List() const { return dir / "names.txt"; }

  // 500 records, every ninth ending with a CR alone, and the odd ones.
  static std::string OddList() {
    std::string list;
    for (int i = 1; i <= 500; ++i) list += "record " + std::to_string(i) + (i % 9 ? "\r\n" : "\r");
    return WithOddRecords(list);
  }
  // The records of `list` (written as the list), read one by one.
  std::vector<std::string> RecordsOf(const std::string& list) {
    TempDir::Write(List(), list);
    RecordReader reader;
    EXPECT_TRUE(reader.Open(List()).ok());
    std::vector<std::string> records;
    std::string_view record;
    while (reader.ReadRecord(record)) records.emplace_back(record);
    reader.Close();
    return records;
  }

  // Each record numbered in the list and in the side file; the made steps
  // come from `make`.
  RunPlan Numbered(std::function<RecordStep(StepFor)> make) {
    RunPlan plan;
    plan.window.labels = {{12, 29, "Records:"}};
    plan.window.AddCounter(12, 38);
    plan.start = [this](RunContext&) { return side.Open(dir / "side.txt", CreateMode::kTruncate); };
    RewriteList rewrite;
    rewrite.side = [this] { return &side; };
    plan.use = rewrite;
    plan.steps = RecordRun{.make_step = std::move(make), .apart = true};
    plan.finish = [this](RunContext&) { return side.Close(); };
    return plan;
  }

  // The same for steps that need no record numbers past the first.
  RunPlan Unnumbered(std::function<RecordStep(StepFor)> make) {
    RunPlan plan = Numbered(std::move(make));
    std::get<RecordRun>(plan.steps).numbered = false;
    return plan;
  }

  static FileStatus NumberRecord(std::string_view record, RunContext& run) {
    const std::string number = std::to_string(run.record_number());
    run.out().WriteRecord(number + ":" + std::string(record));
    if (run.record_number() % 7 == 0) run.side().WriteRecord(number);
    ++run.counter(ProgressWindow::counter(0));
    return FileStatus{};
  }

  ListDirectory dir;
  RecordWriter side;
};

TEST_F(ParallelFrameTest, WorkersSeeEveryRecordOnceInOrderWithItsNumber) {
  const std::string list = OddList();
  const std::vector<std::string> records = RecordsOf(list);
  std::string expected, expected_side;
  for (size_t i = 0; i < records.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    expected += n + ":" + records[i] + "\r\n";
    if ((i + 1) % 7 == 0) expected_side += n + "\r\n";
  }
  ASSERT_EQ(records.size(), 659u);  // the odd records among them, none from the end mark

  for (const Sharing& sharing :
       {Sharing{1, 1, true}, Sharing{2, 10, true}, Sharing{5, 300, true}, Sharing{2, 10, false}}) {
    SCOPED_TRACE(sharing.Name());
    TempDir::Write(List(), list);
    sharing.Use();
    SnapshotConsole user;
    user.Press("x");
    EXPECT_EQ(RunProcessingFrame(Numbered([](StepFor) { return RecordStep(NumberRecord); })),
              RunOutcome::kFinished);
    EXPECT_EQ(TempDir::Read(List()), expected);
    EXPECT_EQ(TempDir::Read(dir / "side.txt"), expected_side);
    ASSERT_EQ(user.snapshots.size(), 1u);
    EXPECT_EQ(user.Row(0, 12, 29, 42), "Records:  659 ");  // each record counted once
  }
}

TEST_F(ParallelFrameTest, EscFailureOrAnExceptionInAWorkerLeavesTheListAsItWas) {
  std::string list;
  for (int i = 1; i <= 300; ++i) list += "record " + std::to_string(i) + "\r\n";
  const auto failing_at = [](int64_t bad) {
    return [bad](StepFor) -> RecordStep {
      return [bad](std::string_view record, RunContext& run) {
        if (run.record_number() == bad) return FileFailure(EIO, FileCall::kRead, "names.txt");
        return NumberRecord(record, run);
      };
    };
  };
  const auto throwing_at = [](int64_t bad) {
    return [bad](StepFor) -> RecordStep {
      return [bad](std::string_view record, RunContext& run) {
        if (run.record_number() == bad) throw std::runtime_error("step broke");
        return NumberRecord(record, run);
      };
    };
  };
  struct Case {
    const char* name;
    std::function<RecordStep(StepFor)> make;
    int esc_after_polls;  // -1: no Esc
    RunOutcome outcome;
  };
  const Case cases[] = {
      {"Esc during the run", [](StepFor) { return RecordStep(NumberRecord); }, 4,
       RunOutcome::kAborted},
      {"a step fails", failing_at(200), -1, RunOutcome::kFailed},
      {"a step fails in the last batch", failing_at(300), -1, RunOutcome::kFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir::Write(List(), list);
    SnapshotConsole user;
    if (c.esc_after_polls >= 0) user.PressAfterPolls(c.esc_after_polls, "\x1B");
    user.Press("x");
    EXPECT_EQ(RunProcessingFrame(Numbered(c.make)), c.outcome);
    EXPECT_EQ(TempDir::Read(List()), list);
    DirectoryFiles files = dir.Files();
    files.erase("side.txt");
    EXPECT_EQ(files, (DirectoryFiles{{"names.txt", list}}));
    if (c.outcome == RunOutcome::kFailed) {
      bool told = false;
      for (size_t i = 0; i < user.snapshots.size(); ++i)
        told = told || user.Row(i, 12).find("Cannot read") != std::string::npos;
      EXPECT_TRUE(told);
    }
    EXPECT_EQ(ScreenStackDepth(), 0);
  }

  // An exception in a worker reaches the caller as if the step had run on
  // the frame's thread; the work file goes with the run.
  TempDir::Write(List(), list);
  SnapshotConsole user;
  EXPECT_THROW(RunProcessingFrame(Numbered(throwing_at(150))), std::runtime_error);
  EXPECT_EQ(TempDir::Read(List()), list);
  EXPECT_FALSE(dir.Files().count("names.$$$"));
  ResetStacks();
}

// A run that needs no record numbers is read in ranges by the workers,
// which write them in turn. Records made slow here and there finish their
// ranges out of order: the list and the side file come out in order all
// the same, each record once.
TEST_F(ParallelFrameTest, RangesAreWrittenInTheListsOrderHoweverTheyFinish) {
  const std::string list = OddList();
  const std::vector<std::string> records = RecordsOf(list);
  std::string expected, expected_side;
  for (const std::string& record : records) {
    expected += "<" + record + ">\r\n";
    if (record.ends_with('7')) expected_side += record + "\r\n";
  }
  const auto make = [](StepFor) -> RecordStep {
    return [](std::string_view record, RunContext& run) {
      if (record.ends_with("3")) std::this_thread::sleep_for(std::chrono::microseconds(300));
      run.out().WriteRecord("<" + std::string(record) + ">");
      if (record.ends_with('7')) run.side().WriteRecord(record);
      ++run.counter(ProgressWindow::counter(0));
      return FileStatus{};
    };
  };
  for (const Sharing& sharing :
       {Sharing{1, 1, true}, Sharing{4, 10, true}, Sharing{5, 300, true}, Sharing{3, 10, false}}) {
    SCOPED_TRACE(sharing.Name());
    TempDir::Write(List(), list);
    sharing.Use();
    SnapshotConsole user;
    user.Press("x");
    EXPECT_EQ(RunProcessingFrame(Unnumbered(make)), RunOutcome::kFinished);
    EXPECT_EQ(TempDir::Read(List()), expected);
    EXPECT_EQ(TempDir::Read(dir / "side.txt"), expected_side);
    ASSERT_EQ(user.snapshots.size(), 1u);
    EXPECT_EQ(user.Row(0, 12, 29, 42), "Records:  " + std::to_string(records.size()) + " ");
  }
}

// Esc, a failing step or one that throws in a range leaves the list as it
// was, with the ranges before it written and the ones after it waiting for
// their turn let go.
TEST_F(ParallelFrameTest, EscFailureOrAnExceptionInARangeLeavesTheListAsItWas) {
  std::string list;
  for (int i = 1; i <= 3000; ++i) list += "record " + std::to_string(i) + "\r\n";
  // Each record takes a while, so that an Esc comes while the ranges are
  // on their way.
  const auto at_record = [](std::string bad, bool fail) {
    return [bad, fail](StepFor) -> RecordStep {
      return [bad, fail](std::string_view record, RunContext& run) {
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        if (record == bad) {
          if (fail) return FileFailure(EIO, FileCall::kRead, "names.txt");
          throw std::runtime_error("step broke");
        }
        run.out().WriteRecord(record);
        ++run.counter(ProgressWindow::counter(0));
        return FileStatus{};
      };
    };
  };
  struct Case {
    const char* name;
    std::function<RecordStep(StepFor)> make;
    int esc_after_polls;  // -1: no Esc
    RunOutcome outcome;
  };
  const Case cases[] = {
      {"Esc during the run", at_record("", true), 2, RunOutcome::kAborted},
      {"a step fails early", at_record("record 40", true), -1, RunOutcome::kFailed},
      {"a step fails in the last range", at_record("record 3000", true), -1, RunOutcome::kFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir::Write(List(), list);
    ShareOut(4, 200);
    RunKeyPolling() = {1, 0};
    SnapshotConsole user;
    if (c.esc_after_polls >= 0) user.PressAfterPolls(c.esc_after_polls, "\x1B");
    user.Press("x");
    EXPECT_EQ(RunProcessingFrame(Unnumbered(c.make)), c.outcome);
    EXPECT_EQ(TempDir::Read(List()), list);
    DirectoryFiles files = dir.Files();
    files.erase("side.txt");
    EXPECT_EQ(files, (DirectoryFiles{{"names.txt", list}}));
    EXPECT_EQ(ScreenStackDepth(), 0);
  }

  TempDir::Write(List(), list);
  SnapshotConsole user;
  EXPECT_THROW(RunProcessingFrame(Unnumbered(at_record("record 1500", false))), std::runtime_error);
  EXPECT_EQ(TempDir::Read(List()), list);
  EXPECT_FALSE(dir.Files().count("names.$$$"));
  ResetStacks();
}

// Workers are counted from the processors the process may run on (taskset,
// a container's CPU set), not from the machine's: one stays with the frame
// where it reads for the workers, none where it only watches them.
TEST(RunWorkerThreadsTest, CountedFromTheProcessorsTheProcessMayRunOn) {
  RunParallel() = {};
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  std::vector<int> mine;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &all)) mine.push_back(cpu);
  EXPECT_EQ(UsableProcessors(), int(mine.size()));
  const int64_t large = RunParallel().min_list_bytes;
  for (const size_t allowed : {size_t(1), size_t(2), size_t(3), mine.size()}) {
    if (allowed > mine.size()) continue;
    SCOPED_TRACE(std::to_string(allowed) + " processors allowed");
    cpu_set_t some;
    CPU_ZERO(&some);
    for (size_t i = 0; i < allowed; ++i) CPU_SET(mine[i], &some);
    ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
    EXPECT_EQ(UsableProcessors(), int(allowed));
    EXPECT_EQ(RunWorkerThreads(large),
              allowed >= 2 ? std::min(int(allowed) - 1, kMostRunWorkers) : 0);
    EXPECT_EQ(RunWorkerThreads(large, false),
              allowed >= 2 ? std::min(int(allowed), kMostRunWorkers) : 0);
    EXPECT_EQ(RunWorkerThreads(large - 1), 0);
    EXPECT_EQ(RunWorkerThreads(large - 1, false), 0);
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

}  // namespace
}  // namespace tabrook
