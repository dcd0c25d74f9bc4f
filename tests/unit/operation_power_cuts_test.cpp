// Every operation, with and without a backup, is run in a child process
// whose power is cut right before its k-th file call, for k = 1, 2, ...
// until a run needs no more calls than that. Unlike a crash, a power cut
// keeps of each file only what was flushed and of the directory only what
// its flush made durable, a rename made since either done or not. In every
// outcome the list is its old or its new content, whole; a new list has the
// old one as its backup; nothing the directory held is gone; and the next
// run goes through.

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

// One operation of EveryOperation() for each test, so that they can run side
// by side.
class OperationPowerCutsTest : public EveryOperationTest,
                               public ::testing::WithParamInterface<size_t> {
 protected:
  // One run in a child whose power is cut before its k-th file call: the
  // directories it may leave, none when the run ended before that call.
  std::vector<DirectoryFiles> CutAt(const Operation& op, const BackupMode& mode, long k) {
    std::cout.flush();
    const std::string outcomes = outcomes_dir / "outcomes";
    const pid_t child = ::fork();
    if (child == 0) {
      RunOperation(op, mode,
                   [&](FaultyFileSystem& files) { files.CutPowerAtCall(k, dir.dir(), outcomes); });
      ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != FaultyFileSystem::kPowerCut) return {};
    return FaultyFileSystem::ReadOutcomes(outcomes);
  }

  TempDir outcomes_dir;
};

TEST_P(OperationPowerCutsTest, APowerCutAtAnyFileCallLosesNothing) {
  ASSERT_TRUE(dir.ok());
  const Operation op = EveryOperation().at(GetParam());
  long points = 0, outcomes = 0, new_lists = 0;
  for (const BackupMode& mode : kModes) {
    const DirectoryFiles before = Before(op, mode);
    dir.Reset(before);
    ASSERT_TRUE(RunOperation(op, mode)) << op.name;
    const DirectoryFiles after = dir.Files();
    for (long k = 1;; ++k) {
      dir.Reset(before);
      const std::vector<DirectoryFiles> cuts = CutAt(op, mode, k);
      if (cuts.empty()) break;
      ++points;
      for (size_t j = 0; j < cuts.size(); ++j) {
        SCOPED_TRACE(op.name + ", " + mode.name + ", power cut before call " + std::to_string(k) +
                     ", " + std::to_string(j) + " unflushed renames done");
        ++outcomes;
        const DirectoryFiles& cut = cuts[j];
        ASSERT_EQ(cut.count("names.txt"), 1u);
        const std::string& list = cut.at("names.txt");
        const bool is_old = list == op.list, is_new = list == after.at("names.txt");
        EXPECT_TRUE(is_old || is_new) << "a list of " << list.size() << " bytes";
        if (is_new && !is_old) {
          ++new_lists;
          if (mode.save) {
            EXPECT_TRUE(cut.count("names.bku") && cut.at("names.bku") == op.list);
          }
        }
        EXPECT_TRUE(NothingLost(is_old ? before : after, cut));

        // The next run, on what the disk holds after the cut, goes through.
        dir.Reset(cut);
        ASSERT_TRUE(RunOperation(op, mode));
        const DirectoryFiles next = dir.Files();
        EXPECT_EQ(next.count("names.$$$"), 0u);
        if (is_old) {
          EXPECT_TRUE(next.at("names.txt") == after.at("names.txt"));
        }
      }
    }
  }
  std::cout << "[ figures  ] power cuts: " << op.name << ": " << points
            << " cut runs (3 backup modes), " << outcomes << " outcomes; " << new_lists
            << " with the new list in place\n";
  EXPECT_GT(points, 10) << op.name;
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, OperationPowerCutsTest,
                         ::testing::Range<size_t>(0, kEveryOperationCount));

TEST(OperationPowerCutsCoverage, EveryOperationHasItsTest) {
  EXPECT_EQ(EveryOperation().size(), kEveryOperationCount);
}

}  // namespace
}  // namespace tabrook
