#include "platform/printer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tabrook {

namespace {

constexpr const char* kSpooler = "lp";
constexpr int kCannotRun = 127;

const char* PrinterFile() {
  const char* file = std::getenv("TABROOK_PRINTER");
  return file && *file ? file : nullptr;
}

std::string SystemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Starts argv[0] from the search path with stdin from `in` (or /dev/null),
// stdout to `out` (or /dev/null) and stderr to `err` (or /dev/null); the
// messages of the C locale so that its output can be read. -1 on failure.
pid_t Start(const std::vector<const char*>& argv, int in, int out, int err) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  dup2(in >= 0 ? in : null, 0);
  dup2(out >= 0 ? out : null, 1);
  dup2(err >= 0 ? err : null, 2);
  setenv("LC_ALL", "C", 1);
  std::vector<char*> args;
  for (const char* a : argv) args.push_back(const_cast<char*>(a));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(kCannotRun);
}

// Waits for the child; its exit status, or -1 when it did not exit normally.
int Finish(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Everything the descriptor gives until its end; closes it.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, size_t(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fd);
  return text;
}

std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

}  // namespace

bool SpoolerReady() {
  if (PrinterFile()) return true;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  const pid_t pid = Start({"lpstat", "-d"}, -1, out[1], -1);
  close(out[1]);
  if (pid < 0) {
    close(out[0]);
    return false;
  }
  const std::string answer = ReadAll(out[0]);
  // "system default destination: NAME", or "no system default destination".
  return Finish(pid) == 0 && answer.find("system default destination:") != std::string::npos;
}

PrintJob::~PrintJob() {
  if (output_ >= 0) Close();
}

Status PrintJob::Open() {
  failure_.clear();
  if (const char* file = PrinterFile()) {
    output_ = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (output_ < 0) return Failure(SystemError(file));
    return {};
  }
  // A socket rather than a pipe, so that a spooler that ends early gives a
  // write error instead of a signal that would end the program.
  int input[2], err[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input) != 0)
    return Failure(SystemError("printer"));
  if (pipe2(err, O_CLOEXEC) != 0) {
    Status failed = Failure(SystemError("printer"));
    close(input[0]);
    close(input[1]);
    return failed;
  }
  spooler_pid_ = Start({kSpooler}, input[1], -1, err[1]);
  close(input[1]);
  close(err[1]);
  if (spooler_pid_ < 0) {
    Status failed = Failure(SystemError(kSpooler));
    close(input[0]);
    close(err[0]);
    return failed;
  }
  output_ = input[0];
  spooler_err_ = err[0];
  return {};
}

bool PrintJob::Write(std::string_view bytes) {
  if (output_ < 0 || !failure_.empty()) return false;
  while (!bytes.empty()) {
    const ssize_t n = spooler_pid_ >= 0 ? send(output_, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                        : write(output_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure_ = SystemError(spooler_pid_ >= 0 ? kSpooler : PrinterFile());
      return false;
    }
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

Status PrintJob::Close() {
  if (output_ < 0) return Failure(failure_.empty() ? "the printer is not open" : failure_);
  if (close(output_) != 0 && failure_.empty())
    failure_ = SystemError(spooler_pid_ >= 0 ? kSpooler : PrinterFile());
  output_ = -1;
  if (spooler_pid_ >= 0) {
    const std::string complaint = FirstLine(ReadAll(spooler_err_));
    const int status = Finish(spooler_pid_);
    spooler_err_ = spooler_pid_ = -1;
    if (status == kCannotRun) {
      failure_ = std::string("the print spooler ") + kSpooler + " cannot be run";
    } else if (status != 0) {
      failure_ = !complaint.empty() ? complaint
                                    : std::string(kSpooler) + " failed (exit status " +
                                          std::to_string(status) + ")";
    }
  }
  if (!failure_.empty()) return Failure(failure_);
  return {};
}

Status PrintBytes(std::string_view bytes) {
  PrintJob job;
  Status st = job.Open();
  if (!st.ok()) return st;
  job.Write(bytes);
  return job.Close();
}

}  // namespace tabrook
