// A signal that ends the program during a run (from outside, or a crash)
// takes the run's work file with it and leaves the list as it was.

#include "platform/signal_cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

TEST(SignalCleanupTest, AFileGoneItsNormalWayIsNotTouched) {
  TempDir dir;
  const std::string path = dir / "work.$$$";
  TempDir::Write(path, "x");
  const int ticket = RemoveOnSignal(path);
  ASSERT_GE(ticket, 0);
  ForgetOnSignal(ticket);
  RemoveNotedFilesNow();
  EXPECT_TRUE(std::filesystem::exists(path));
  const int again = RemoveOnSignal(path);
  RemoveNotedFilesNow();
  EXPECT_FALSE(std::filesystem::exists(path));
  ForgetOnSignal(again);  // already forgotten by the removal: harmless
}

}  // namespace
}  // namespace tabrook
