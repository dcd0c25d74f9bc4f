// A signal that ends the program during a run (from outside, or a crash)
// takes the run's work file with it and leaves the list as it was.

#include "platform/signal_cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lists/work_file.h"
#include "platform/terminal_signals.h"
#include "temp_dir.h"

namespace tabrook {
namespace {

// In a child: a run's work file is made and written, then the signal comes.
int KilledDuringARun(const std::string& list, int sig) {
  const pid_t child = ::fork();
  if (child == 0) {
    InstallTerminalSignals();
    RunTarget target;
    if (!ResolveRunTarget(list, target).ok()) ::_exit(2);
    WorkFile work(target);
    if (!work.Create().ok()) ::_exit(3);
    work.writer().WriteRecord("half of the new content");
    work.writer().Flush();
    ::raise(sig);
    ::_exit(4);  // not reached
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
}

TEST(SignalCleanupTest, ASignalDuringARunDeletesTheWorkFileAndNothingElse) {
  TempDir dir;
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGSEGV}) {
    SCOPED_TRACE(sig);
    TempDir::Write(dir / "names.txt", "old content\r\n");
    const int ended = KilledDuringARun(dir / "names.txt", sig);
    // Ended by the signal; a sanitizer build reports a crash itself and ends
    // with 1, or aborts.
    const bool sanitizer_end = sig == SIGSEGV && (ended == -1 || ended == SIGABRT);
    EXPECT_TRUE(ended == sig || sanitizer_end) << ended;
    EXPECT_EQ(TempDir::Read(dir / "names.txt"), "old content\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "names.$$$"));
  }
}

// The device and inode of a file, as the run notes them.
struct stat Identity(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

TEST(SignalCleanupTest, AFileGoneItsNormalWayIsNotTouched) {
  TempDir dir;
  const std::string path = dir / "work.$$$";
  TempDir::Write(path, "x");
  const struct stat id = Identity(path);
  int ticket = -1;
  ASSERT_TRUE(RemoveOnSignal(path, id.st_dev, id.st_ino, ticket).ok());
  ASSERT_GE(ticket, 0);
  ForgetOnSignal(ticket);
  RemoveNotedFilesNow();
  EXPECT_TRUE(std::filesystem::exists(path));
  int again = -1;
  RemoveOnSignal(path, id.st_dev, id.st_ino, again);
  RemoveNotedFilesNow();
  EXPECT_FALSE(std::filesystem::exists(path));
  ForgetOnSignal(again);  // already forgotten by the removal: harmless
}

TEST(SignalCleanupTest, AnotherFileNowUnderTheNameIsNotTouched) {
  TempDir dir;
  const std::string path = dir / "work.$$$";
  TempDir::Write(path, "the run's");
  const struct stat id = Identity(path);
  int ticket = -1;
  ASSERT_TRUE(RemoveOnSignal(path, id.st_dev, id.st_ino, ticket).ok());
  ASSERT_GE(ticket, 0);
  // Another program replaced the file under the same name.
  TempDir::Write(dir / "other", "another program's");
  ASSERT_EQ(::rename((dir / "other").c_str(), path.c_str()), 0);
  RemoveNotedFilesNow();
  EXPECT_EQ(TempDir::Read(path), "another program's");
}

TEST(SignalCleanupTest, WhenEveryPlaceIsTakenTheFileIsNotNotedAndStays) {
  TempDir dir;
  std::vector<int> tickets;
  for (int i = 0;; ++i) {
    const std::string path = dir / ("work" + std::to_string(i));
    TempDir::Write(path, "x");
    const struct stat id = Identity(path);
    int ticket = 0;
    const Status st = RemoveOnSignal(path, id.st_dev, id.st_ino, ticket);
    if (!st.ok()) {
      EXPECT_EQ(ticket, -1);
      EXPECT_FALSE(st.why.empty());
      RemoveNotedFilesNow();
      EXPECT_TRUE(std::filesystem::exists(path));  // the one not noted
      EXPECT_FALSE(std::filesystem::exists(dir / "work0"));
      break;
    }
    ASSERT_LT(i, 64) << "no limit on the places";
    tickets.push_back(ticket);
  }
  EXPECT_GE(tickets.size(), 1u);
  int ticket = 0;
  EXPECT_FALSE(RemoveOnSignal(std::string(5000, 'x'), 1, 1, ticket).ok());
  EXPECT_EQ(ticket, -1);
}

}  // namespace
}  // namespace tabrook
