/*
 * Creates and empties a flat directory for temporary files, and inspects or adjusts descriptors
 * that are already open. Calls that must succeed report a FileStatus built from errno, while the
 * two position queries answer -1 instead. Widening a pipe reports nothing, as the data flows
 * either way.
 */
#include "platform/scratch_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace tabrook {

FileStatus MakeScratchDirectory(std::string& dir) {
  std::string name = "/tmp/tabrook-run.XXXXXX";
  // mkdtemp replaces the X's in `name` itself, so `name` is the real path afterwards; on failure
  // `dir` keeps its old value.
  if (!mkdtemp(name.data())) return FileFailure(errno, FileCall::kCreate, name);
  dir = name + "/";
  return FileStatus{};
}

FileStatus RemoveScratchDirectory(const std::string& dir) {
  // The names are gathered before anything is unlinked, because readdir need not give a consistent
  // listing while entries disappear.
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* entry = readdir(d)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  FileStatus first;
  for (const std::string& name : names) {
    const FileStatus st = TheFileSystem().Unlink(dir + name);
    // A failed unlink doesn't stop the loop; the earliest error is the one returned, even if rmdir
    // then fails too.
    if (first.ok()) first = st;
  }
  if (rmdir(dir.c_str()) != 0 && first.ok()) first = FileFailure(errno, FileCall::kUnlink, dir);
  return first;
}

OpenFile StandardInput() {
  return {STDIN_FILENO, "standard input"};
}

OpenFile StandardOutput() {
  return {STDOUT_FILENO, "standard output"};
}

int64_t BytesLeftIn(const OpenFile& file) {
  struct stat info {};
  if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  const off_t at = lseek(file.fd, 0, SEEK_CUR);
  // At 30 in a 100-byte file this gives 70; a position past the end gives -1, not a negative
  // count.
  return at < 0 || at > info.st_size ? -1 : int64_t(info.st_size - at);
}

int64_t PositionIn(const OpenFile& file) {
  struct stat info {};
  if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  const off_t at = lseek(file.fd, 0, SEEK_CUR);
  return at < 0 ? -1 : int64_t(at);
}

FileStatus MoveTo(const OpenFile& file, int64_t at) {
  if (lseek(file.fd, off_t(at), SEEK_SET) < 0)
    return FileFailure(errno, FileCall::kRead, file.path);
  return FileStatus{};
}

void WidenPipe(const OpenFile& file) {
  constexpr int kWidth = 1 << 20;  // the widest a user may make one by default
  struct stat info {};
  if (fstat(file.fd, &info) != 0 || !S_ISFIFO(info.st_mode)) return;
  if (fcntl(file.fd, F_GETPIPE_SZ) < kWidth) fcntl(file.fd, F_SETPIPE_SZ, kWidth);
}

}  // namespace tabrook
