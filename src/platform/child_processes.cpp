/*
 * Forks children that run a function and exit with its result, and reaps any child that has ended
 * by polling within a time limit.
 */
#include "platform/child_processes.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tabrook {

Status StartChild(const std::function<int()>& body, int& pid) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = fork();
  pid = child < 0 ? -1 : int(child);
  if (child < 0) return Failure(std::string("no process to be had: ") + std::strerror(errno));
  if (child > 0) return {};
  int status = 1;
  try {
    status = body();
  } catch (...) {
  }
  std::fflush(nullptr);
  // _exit skips the exit handlers and static destructors inherited from the parent; a body that
  // threw leaves status at 1.
  _exit(status);
}

Status WaitForChild(int milliseconds, int& pid, int& status) {
  pid = 0;
  for (int waited = 0;; waited += 10) {
    int raw = 0;
    const pid_t child = waitpid(-1, &raw, WNOHANG);
    if (child < 0 && errno == EINTR) return {};
    if (child < 0) return Failure(std::string("no child to wait for: ") + std::strerror(errno));
    if (child > 0) {
      pid = int(child);
      // A child killed by signal 9 reports 137.
      status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      return {};
    }
    // On a timeout pid stays 0; a limit of 25 checks at 0, 10, 20 and 30.
    if (waited >= milliseconds) return {};
    poll(nullptr, 0, 10);  // a short sleep that a signal cuts short
  }
}

void SignalChild(int pid, int signal) {
  kill(pid_t(pid), signal);
}

}  // namespace tabrook
