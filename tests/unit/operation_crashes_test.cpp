// Every operation, with and without a backup, is run in a child process that
// is killed (SIGKILL, as by a crash or a power cut) right before its k-th
// file call, for k = 1, 2, ... until a run needs no more calls than that.
// After each crash the list is its old or its new content, whole; a new list
// has the old one as its backup; nothing the directory held is gone; and the
// next run, without crash, goes through and replaces what the killed run left.

#include <sys/wait.h>
#include <unistd.h>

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

class OperationCrashesTest : public EveryOperationTest {
 protected:
  // One run in a child killed before its k-th file call; false when the run
  // ended before that call.
  bool CrashAt(const Operation& op, const BackupMode& mode, long k) {
    std::cout.flush();
    const pid_t child = ::fork();
    if (child == 0) {
      RunOperation(op, mode, [k](FaultyFileSystem& files) { files.KillAtCall(k); });
      ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return false;
  }
};

TEST_F(OperationCrashesTest, AKillAtAnyFileCallOfAnyOperationLosesNothing) {
  ASSERT_TRUE(dir.ok());
  long all_points = 0;
  for (const Operation& op : EveryOperation()) {
    long points = 0, new_lists = 0, work_files = 0;
    for (const BackupMode& mode : kModes) {
      const DirectoryFiles before = Before(op, mode);
      dir.Reset(before);
      ASSERT_TRUE(RunOperation(op, mode)) << op.name;
      const DirectoryFiles after = dir.Files();
      for (long k = 1;; ++k) {
        SCOPED_TRACE(op.name + ", " + mode.name + ", killed before call " + std::to_string(k));
        dir.Reset(before);
        if (!CrashAt(op, mode, k)) {
          EXPECT_TRUE(dir.Files() == after);  // the whole run, undisturbed
          break;
        }
        ++points;
        const DirectoryFiles crashed = dir.Files();
        const std::string& list = crashed.at("names.txt");
        const bool is_old = list == op.list, is_new = list == after.at("names.txt");
        EXPECT_TRUE(is_old || is_new) << "a list of " << list.size() << " bytes";
        if (is_new && !is_old) {
          ++new_lists;
          if (mode.save) {
            EXPECT_TRUE(crashed.at("names.bku") == op.list);
          }
        }
        EXPECT_TRUE(NothingLost(is_old ? before : after, crashed));
        work_files += crashed.count("names.$$$");

        // The next run takes over what the killed one left and goes through.
        ASSERT_TRUE(RunOperation(op, mode));
        const DirectoryFiles next = dir.Files();
        EXPECT_EQ(next.count("names.$$$"), 0u);
        if (is_old) {
          EXPECT_TRUE(next.at("names.txt") == after.at("names.txt"));
          if (mode.save && !op.read_only) {
            EXPECT_TRUE(next.at("names.bku") == op.list);
          }
        }
      }
    }
    std::cout << "[ figures  ] crash points: " << op.name << ": " << points
              << " killed runs (3 backup modes); " << new_lists << " with the new list in place, "
              << work_files << " left a work file that the next run replaced\n";
    all_points += points;
    EXPECT_GT(points, 10) << op.name;
  }
  std::cout << "[ figures  ] crash points: all operations: " << all_points << "\n";
}

}  // namespace
}  // namespace tabrook
