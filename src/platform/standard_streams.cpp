/*
 * Fills closed standard descriptors at the start and handles output to standard error; what the
 * start and a failed write found is kept in file-wide flags that are never reset.
 */
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace tabrook {

namespace {
bool error_stream_gone = false;
bool closed_at_start[3] = {false, false, false};
}  // namespace

void OpenClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    closed_at_start[fd] = true;
    // The lowest free descriptor is this one, as the ones below are open.
    const int null = open(kNullDevice, O_RDWR);
    if (null >= 0 && null != fd) close(null);
  }
}

bool StandardStreamWasClosed(int fd) {
  return fd >= 0 && fd <= 2 && closed_at_start[fd];
}

void IgnoreBrokenPipes() {
  signal(SIGPIPE, SIG_IGN);
}

bool WriteStandardError(std::string_view text) {
  // A short write goes round again with the rest: 4 of 10 bytes written leave 6.
  while (!error_stream_gone && !text.empty()) {
    const ssize_t n = write(STDERR_FILENO, text.data(), text.size());
    // Must come before the next test, or an interrupted write would silence the stream for good.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_stream_gone = true;
      break;
    }
    text.remove_prefix(size_t(n));
  }
  return !error_stream_gone;
}

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

int StandardErrorColumns() {
  winsize size{};
  // The call can succeed and still report 0 columns, which also gives 80.
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace tabrook
