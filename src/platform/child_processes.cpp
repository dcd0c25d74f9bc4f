#include "platform/child_processes.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tabrook {

int StartChild(const std::function<int()>& body) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = fork();
  if (pid != 0) return pid < 0 ? -1 : int(pid);
  int status = 1;
  try {
    status = body();
  } catch (...) {
  }
  std::fflush(nullptr);
  _exit(status);
}

int WaitForChild(int milliseconds, int& status) {
  for (int waited = 0;; waited += 10) {
    int raw = 0;
    const pid_t pid = waitpid(-1, &raw, WNOHANG);
    if (pid < 0) return errno == EINTR ? 0 : -1;
    if (pid > 0) {
      status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      return int(pid);
    }
    if (waited >= milliseconds) return 0;
    poll(nullptr, 0, 10);  // a short sleep that a signal cuts short
  }
}

void SignalChild(int pid, int signal) {
  kill(pid_t(pid), signal);
}

}  // namespace tabrook
