#include "platform/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/signal_cleanup.h"

namespace tabrook {

namespace {

// Everything a handler touches lives here, fixed in size.
char restore_bytes[512];
size_t restore_length = 0;
termios restore_modes;
volatile sig_atomic_t restore_armed = 0;

volatile sig_atomic_t resized = 0;
int resize_pipe[2] = {-1, -1};

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGSYS};
constexpr int kMaxSignal = 65;
struct sigaction previous[kMaxSignal];
bool saved[kMaxSignal];
bool installed = false;

alignas(16) char alternate_stack[64 * 1024];

void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= size_t(n);
  }
}

void OnEndSignal(int sig) {
  const int saved_errno = errno;
  RestoreTerminalNow();
  RemoveNotedFilesNow();  // the work file of a run: the list stays as it was
  // End the way the signal ends a program, so the parent sees why.
  signal(sig, SIG_DFL);
  raise(sig);
  errno = saved_errno;
}

void OnCrash(int sig, siginfo_t* info, void*) {
  RestoreTerminalNow();
  RemoveNotedFilesNow();
  // The previous handler (the default, or a checker's) takes over: a fault
  // repeats when the handler returns, a sent signal is sent again.
  sigaction(sig, &previous[sig], nullptr);
  if (info == nullptr || info->si_code <= 0 || sig == SIGABRT || sig == SIGQUIT) raise(sig);
}

void OnResize(int) {
  const int saved_errno = errno;
  resized = 1;
  if (resize_pipe[1] >= 0) {
    const char byte = 'w';
    [[maybe_unused]] ssize_t n = write(resize_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, &previous[sig]);
  saved[sig] = true;
}

void RestoreAtExit() {
  RestoreTerminalNow();
}

}  // namespace

void InstallTerminalSignals() {
  if (installed) return;
  installed = true;

  if (resize_pipe[0] < 0 && pipe2(resize_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
    resize_pipe[0] = resize_pipe[1] = -1;

  // A stack overflow can only be reported on a stack of its own.
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t stack{};
    stack.ss_sp = alternate_stack;
    stack.ss_size = sizeof alternate_stack;
    sigaltstack(&stack, nullptr);
  }

  for (int sig : kEndSignals) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // e.g. started under nohup
    Install(sig, OnEndSignal, 0);
  }
  for (int sig : kCrashSignals) {
    struct sigaction action {};
    action.sa_sigaction = OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigaction(sig, &action, &previous[sig]);
    saved[sig] = true;
  }
  // Not restarted: a poll() in progress returns, the pipe tells why.
  Install(SIGWINCH, OnResize, 0);
  // A write past the file-size limit must fail with EFBIG, so the run
  // reports "file too large", instead of killing the program.
  signal(SIGXFSZ, SIG_IGN);

  static bool exit_hook = false;
  if (!exit_hook) exit_hook = std::atexit(RestoreAtExit) == 0;
}

void RemoveTerminalSignals() {
  if (!installed) return;
  for (int sig = 1; sig < kMaxSignal; ++sig)
    if (saved[sig]) {
      sigaction(sig, &previous[sig], nullptr);
      saved[sig] = false;
    }
  installed = false;
}

void ArmTerminalRestore(const std::string& bytes, const termios& modes) {
  restore_armed = 0;
  restore_length = bytes.size() < sizeof restore_bytes ? bytes.size() : sizeof restore_bytes;
  std::memcpy(restore_bytes, bytes.data(), restore_length);
  restore_modes = modes;
  restore_armed = 1;
}

void DisarmTerminalRestore() {
  restore_armed = 0;
}

void EndAsHangUp() {
  RestoreTerminalNow();
  RemoveNotedFilesNow();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  std::_Exit(128 + SIGHUP);  // SIGHUP blocked
}

void RestoreTerminalNow() {
  if (!restore_armed) return;
  restore_armed = 0;
  WriteAll(STDOUT_FILENO, restore_bytes, restore_length);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &restore_modes);
}

int ResizeSignalFd() {
  return resize_pipe[0];
}

bool TakeResizeSignal() {
  if (!resized) return false;
  resized = 0;
  char buffer[64];
  while (read(resize_pipe[0], buffer, sizeof buffer) > 0) {
  }
  return true;
}

}  // namespace tabrook
