#include "platform/terminal_shell.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tabrook {

namespace {

// Signals the keyboard sends to the terminal's foreground; while the shell
// has the terminal they are the shell's business, not ours.
constexpr int kKeyboardSignals[] = {SIGINT, SIGQUIT, SIGTSTP};
constexpr int kJobSignals[] = {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU};

[[noreturn]] void ExecShell(const std::string& dir) {
  for (int sig : kJobSignals) signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  if (chdir(dir.c_str()) != 0)
    dprintf(STDERR_FILENO, "tabrook: cannot change to %s: %s\n", dir.c_str(), std::strerror(errno));

  const char* shell = std::getenv("SHELL");
  if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
  char* argv[] = {const_cast<char*>(shell), nullptr};
  execvp(shell, argv);
  const int error = errno;
  if (std::strcmp(shell, "/bin/sh") != 0) {
    dprintf(STDERR_FILENO, "tabrook: cannot run %s: %s\n", shell, std::strerror(error));
    char* fallback[] = {const_cast<char*>("/bin/sh"), nullptr};
    execv("/bin/sh", fallback);
  }
  dprintf(STDERR_FILENO, "tabrook: cannot run a shell: %s\n", std::strerror(errno));
  _exit(127);
}

}  // namespace

Status RunInteractiveShell(const std::string& dir) {
  std::fflush(stdout);
  std::fflush(stderr);

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction kept[3];
  for (size_t i = 0; i < 3; ++i) sigaction(kKeyboardSignals[i], &ignore, &kept[i]);

  const bool had_terminal = isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
  const pid_t pid = fork();
  if (pid == 0) ExecShell(dir);

  Status result;
  if (pid < 0) {
    result = Failure(std::string("cannot start a shell: ") + std::strerror(errno));
  } else {
    int status = 0;
    pid_t done;
    do {
      done = waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done != pid)
      result = Failure(std::string("cannot wait for the shell: ") + std::strerror(errno));
  }

  // A shell with job control hands the terminal back when it ends; make
  // sure we have it again even if it did not.
  struct sigaction ttou_kept;
  sigaction(SIGTTOU, &ignore, &ttou_kept);
  if (had_terminal && tcgetpgrp(STDIN_FILENO) != getpgrp()) tcsetpgrp(STDIN_FILENO, getpgrp());
  sigaction(SIGTTOU, &ttou_kept, nullptr);

  for (size_t i = 0; i < 3; ++i) sigaction(kKeyboardSignals[i], &kept[i], nullptr);
  return result;
}

}  // namespace tabrook
