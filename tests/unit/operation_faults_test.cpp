// Every operation, with and without a backup, is run again and again with
// the k-th file call failing (no space, I/O error, file too large, no
// permission), once or from then on, for k = 1, 2, ... until a run needs no
// more calls than that. After each run the list's directory is exactly as
// before the run or exactly as after a run without faults: the list is its
// old or its new content, the backup is the old list when the list is new,
// and a file left over (a work file that could not be deleted) is there only
// when the user was told of the error, as every error must be told.

#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "every_operation_runs.h"
#include "faulty_file_system.h"
#include "snapshot_console.h"
#include "test_support.h"

namespace tabrook {
namespace {

// For a failure: which files differ from before and from after the run.
std::string Difference(const DirectoryFiles& now, const DirectoryFiles& before,
                       const DirectoryFiles& after, const std::vector<std::string>& extra,
                       FileCall fired) {
  std::string text = "failed call kind " + std::to_string(int(fired)) + ";";
  for (const auto& [name, bytes] : now) {
    text += " " + name;
    if (!before.count(name) || before.at(name) != bytes) text += " (not as before)";
    if (!after.count(name) || after.at(name) != bytes) text += " (not as after)";
  }
  for (const auto& [name, bytes] : before)
    if (!now.count(name)) text += " missing " + name;
  for (const std::string& name : extra) text += " left over " + name;
  return text;
}

class OperationFaultsTest : public EveryOperationTest {
 protected:
  // What a run without faults leaves in the directory.
  DirectoryFiles CleanRun(const Operation& op, const BackupMode& mode) {
    dir.Reset(Before(op, mode));
    EXPECT_TRUE(RunOperation(op, mode));
    return dir.Files();
  }
  // Every fault point of one operation in every backup mode; gives the
  // number of failing runs.
  long CheckEveryFaultPoint(const Operation& op) {
    const int errors[] = {ENOSPC, EIO, EFBIG, EACCES};
    long points = 0, left_over = 0, undo_failed = 0;
    for (const BackupMode& mode : kModes) {
      const DirectoryFiles before = Before(op, mode);
      const DirectoryFiles after = CleanRun(op, mode);
      if (op.read_only) {
        EXPECT_EQ(after, before) << op.name;
        if (after != before) return points;
      } else {
        EXPECT_NE(after.at("names.txt"), op.list) << op.name;
        if (mode.save) {
          EXPECT_EQ(after.at("names.bku"), op.list) << op.name;
        }
      }
      for (bool persistent : {false, true}) {
        for (long k = 1;; ++k) {
          const int error = errors[k % 4];
          SCOPED_TRACE(op.name + ", " + mode.name + (persistent ? ", from" : ", at") + " call " +
                       std::to_string(k) + ", error " + std::to_string(error));
          dir.Reset(before);
          OfferBackup = mode.save;
          SnapshotConsole user;
          Answer(user, op, mode);
          FaultyFileSystem files;
          if (persistent)
            files.FailFrom(k, error);
          else
            files.FailCall(k, error);
          if (mode.links_refused) files.RefuseLinks(EXDEV);
          op.run(mode.save ? Keep::kSave : Keep::kNotAsked);
          const FileCall fired = files.fired();
          EXPECT_EQ(ScreenStackDepth(), 0);

          const bool told = Told(user);
          DirectoryFiles kept;
          std::vector<std::string> extra;
          for (const auto& [name, bytes] : dir.Files()) {
            if (before.count(name) || after.count(name))
              kept[name] = bytes;
            else
              extra.push_back(name);
          }
          const std::string& list = kept["names.txt"];
          EXPECT_TRUE(list == op.list || list == after.at("names.txt"));
          if (list != op.list && mode.save) {
            EXPECT_TRUE(kept["names.bku"] == op.list);
          }
          const bool clean = kept == after && extra.empty();
          if (fired == FileCall::kNone) {
            EXPECT_TRUE(clean) << Difference(kept, before, after, extra, fired);
            break;
          }
          ++points;
          if (clean) continue;  // the failed call did not matter (an owner not copied ...)
          EXPECT_TRUE(told) << Difference(kept, before, after, extra, fired);
          if (kept == before || kept == after) {
            left_over += !extra.empty();
            continue;
          }
          // A step after the point of no return failed (the header bytes
          // take their file's name), or a step that undoes a run failed as
          // well: what the list and its files held before (or after) is then
          // whole under another name.
          const bool is_old = list == op.list;
          EXPECT_TRUE(NothingLost(is_old ? before : after, dir.Files()))
              << Difference(kept, before, after, extra, fired);
          ++undo_failed;
        }
      }
    }
    std::cout << "[ figures  ] fault points: " << op.name << ": " << points
              << " failing runs (3 backup modes, once and from then on); " << left_over
              << " left a file over and told it; " << undo_failed
              << " kept a file's content under another name and told it\n";
    EXPECT_GT(points, 10) << op.name;  // every run went through the file layer
    return points;
  }
};

TEST_F(OperationFaultsTest, AFailureAtAnyFileCallOfAnyOperationLosesNothing) {
  ASSERT_TRUE(dir.ok());
  long all_points = 0;
  for (const Operation& op : EveryOperation()) all_points += CheckEveryFaultPoint(op);
  std::cout << "[ figures  ] fault points: all operations: " << all_points << "\n";
}

// The same with the records shared out to worker threads, for operations
// with a second output file, with a read-only run, with a header written
// before the records and with plain rewrites.
TEST_F(OperationFaultsTest, AFailureAtAnyFileCallLosesNothingWhenWorkerThreadsShareTheRecords) {
  ASSERT_TRUE(dir.ok());
  RunParallel() = {3, 0, 2048};
  for (const Operation& op : EveryOperation())
    if (op.name == "verify" || op.name == "AutoSize" || op.name == "filters" ||
        op.name == "create a header")
      CheckEveryFaultPoint(op);
  RunParallel() = {};
}

}  // namespace
}  // namespace tabrook
