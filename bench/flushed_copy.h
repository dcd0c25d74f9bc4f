#pragma once
// What the benchmark's two floor programs share: writing a whole buffer, and
// ending a copy as a run ends its work file (flushed, closed, renamed over
// its target, the directory flushed).

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace bench {

// Says what failed, with the system's reason, as `program`; gives 1.
inline int Fail(const char* program, const std::string& what) {
  std::fprintf(stderr, "%s: %s: %s\n", program, what.c_str(), std::strerror(errno));
  return 1;
}

inline std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Writes all of data[0, size) to fd; false on an error.
inline bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put <= 0) return false;
    data += put;
    size -= size_t(put);
  }
  return true;
}

// Flushes and closes `out` (the copy, at `work`), renames it over `target`
// and flushes the directory: 0, or 1 after saying what failed.
inline int FinishCopy(const char* program, int out, const std::string& work,
                      const std::string& target) {
  if (::fsync(out) != 0 || ::close(out) != 0) return Fail(program, work);
  if (::rename(work.c_str(), target.c_str()) != 0) return Fail(program, target);
  const int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || ::fsync(dir) != 0) return Fail(program, DirectoryOf(target));
  ::close(dir);
  return 0;
}

}  // namespace bench
