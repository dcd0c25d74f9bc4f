/*
 * Makes the POSIX file calls and hands their errors back as values holding errno, the kind of call
 * and the path. Callers come through TheFileSystem, which gives the Posix object unless
 * SetFileSystem has installed another. A file is written by Create, by Write repeated until all
 * bytes are taken, then Sync and Close; StartWriteBack may start flushing earlier, and both Sync
 * and Close wait for that flush. A Link or Rename is sure to outlast a crash only after
 * SyncDirectory on its directory.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/background_flush.h"

namespace tabrook {

FileStatus FileFailure(int error, FileCall call, const std::string& path) {
  return FileStatus{error, call, path};
}

namespace {

// Has to come straight after the system call, since a call in between could change errno.
FileStatus Result(int rc, FileCall call, const std::string& path) {
  if (rc == 0) return {};
  return FileFailure(errno, call, path);
}

void Describe(const struct stat& st, FileInfo& info) {
  if (S_ISREG(st.st_mode))
    info.type = FileType::kRegular;
  else if (S_ISDIR(st.st_mode))
    info.type = FileType::kDirectory;
  else if (S_ISLNK(st.st_mode))
    info.type = FileType::kSymlink;
  else
    info.type = FileType::kOther;
  // Cuts off the file type bits: st_mode 0100644 becomes 0644.
  info.mode = st.st_mode & 07777;
  info.uid = st.st_uid;
  info.gid = st.st_gid;
  info.size = st.st_size;
  info.device = st.st_dev;
  info.inode = st.st_ino;
  info.links = st.st_nlink;
  // Widened before the multiplication, so that it is done in 64 bits: 2 s and 5 ns give
  // 2000000005.
  info.mtime_ns = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// A read or write of `which` by `call`, tried again when a signal
// interrupts it; `done` is the bytes it moved.
template <typename Call>
FileStatus Transfer(const OpenFile& file, FileCall which, size_t& done, Call call) {
  ssize_t n;
  // EINTR means that no byte was moved yet, so the repeat neither skips nor doubles data. A short
  // count is a success and is not completed here; the caller goes on from `done`.
  do n = call();
  while (n < 0 && errno == EINTR);
  if (n < 0) {
    done = 0;
    return FileFailure(errno, which, file.path);
  }
  done = size_t(n);
  return {};
}

class Posix : public FileSystem {
 public:
  // `file` is filled in only on success; after a failure it is as the caller left it.
  FileStatus OpenRead(const std::string& path, OpenFile& file) override {
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return FileFailure(errno, FileCall::kOpenRead, path);
    file.fd = fd;
    file.path = path;
    return {};
  }

  FileStatus Create(const std::string& path, CreateMode mode, unsigned perms,
                    OpenFile& file) override {
    // Write-only in every mode: reading the file back takes an OpenRead of its own. O_CLOEXEC
    // keeps the descriptor out of programs started by exec.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    switch (mode) {
      case CreateMode::kExclusive:
        flags |= O_EXCL;
        break;
      case CreateMode::kTruncate:
        flags |= O_TRUNC;
        break;
      case CreateMode::kAppend:
        flags |= O_APPEND;
        break;
    }
    int fd;
    do fd = ::open(path.c_str(), flags, perms);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return FileFailure(errno, FileCall::kCreate, path);
    file.fd = fd;
    file.path = path;
    return {};
  }

  FileStatus Read(const OpenFile& file, char* buffer, size_t size, size_t& got) override {
    return Transfer(file, FileCall::kRead, got, [&] { return ::read(file.fd, buffer, size); });
  }

  FileStatus ReadAt(const OpenFile& file, int64_t offset, char* buffer, size_t size,
                    size_t& got) override {
    return Transfer(file, FileCall::kRead, got,
                    [&] { return ::pread(file.fd, buffer, size, off_t(offset)); });
  }

  FileStatus Write(const OpenFile& file, const char* data, size_t size, size_t& written) override {
    return Transfer(file, FileCall::kWrite, written, [&] { return ::write(file.fd, data, size); });
  }

  FileStatus Sync(const OpenFile& file) override {
    // A failed background flush is returned at once, without another fsync: the system may report
    // a write-back error only once, so a second flush could seem to succeed.
    if (FileStatus st = WaitForBackgroundFlush(file); !st.ok()) return st;
    int rc;
    do rc = ::fsync(file.fd);
    while (rc != 0 && errno == EINTR);
    return Result(rc, FileCall::kSync, file.path);
  }

  // The byte range is ignored, as only the descriptor is handed over. The flush may still be using
  // it after this returns, which is why Sync and Close wait.
  void StartWriteBack(const OpenFile& file, int64_t, int64_t) override {
    // The flusher's thread starts the disk's writing too: the caller, a
    // run's only thread that reads and writes, goes straight on.
    FlushInBackground(file.fd);
  }

  FileStatus Close(OpenFile& file) override {
    WaitForBackgroundFlush(file);  // its error, if any, was the flush's to tell
    // Cleared before the close, so the file counts as closed even when that fails. The wait above
    // has to come first: once closed, the descriptor's number can be given to another file. With
    // -1 no close is made and the result is success.
    const int fd = file.fd;
    file.fd = -1;
    // Linux releases the descriptor even when close reports an error, so it
    // is never retried.
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
      return FileFailure(errno, FileCall::kClose, file.path);
    return {};
  }

  FileStatus Lock(const OpenFile& file) override {
    int rc;
    // The lock belongs to the open file, not to the process: a second open of the same file
    // conflicts even within one process, while a forked child shares the lock with its parent.
    do rc = ::flock(file.fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return Result(rc, FileCall::kLock, file.path);
  }

  // Goes by the descriptor, so it still describes the opened file when its name has since been
  // renamed, replaced or removed.
  FileStatus StatOpen(const OpenFile& file, FileInfo& info) override {
    struct stat st;
    if (::fstat(file.fd, &st) != 0) return FileFailure(errno, FileCall::kStatOpen, file.path);
    Describe(st, info);
    return {};
  }

  FileStatus Stat(const std::string& path, FileInfo& info) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return FileFailure(errno, FileCall::kStat, path);
    Describe(st, info);
    return {};
  }

  FileStatus Lstat(const std::string& path, FileInfo& info) override {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return FileFailure(errno, FileCall::kLstat, path);
    Describe(st, info);
    return {};
  }

  FileStatus RealPath(const std::string& path, std::string& resolved) override {
    // Given nullptr, realpath allocates the result itself, so it is copied and then freed here.
    // The path has to exist, or the call fails.
    char* name = ::realpath(path.c_str(), nullptr);
    if (!name) return FileFailure(errno, FileCall::kRealPath, path);
    resolved = name;
    std::free(name);
    return {};
  }

  // The umask does not cut these bits, unlike the `perms` of Create.
  FileStatus SetMode(const OpenFile& file, unsigned perms) override {
    return Result(::fchmod(file.fd, perms), FileCall::kSetMode, file.path);
  }

  // A change of owner can clear the set-user-ID and set-group-ID bits, so a caller that wants to
  // keep them calls SetMode afterwards.
  FileStatus SetOwner(const OpenFile& file, uint32_t uid, uint32_t gid) override {
    return Result(::fchown(file.fd, uid, gid), FileCall::kSetOwner, file.path);
  }

  // Never replaces: an existing `to` gives EEXIST, where Rename would take its place. The failure
  // carries the name `from`.
  FileStatus Link(const std::string& from, const std::string& to) override {
    return Result(::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0), FileCall::kLink, from);
  }

  FileStatus Rename(const std::string& from, const std::string& to) override {
    return Result(::rename(from.c_str(), to.c_str()), FileCall::kRename, from);
  }

  FileStatus Unlink(const std::string& path) override {
    return Result(::unlink(path.c_str()), FileCall::kUnlink, path);
  }

  FileStatus SyncDirectory(const std::string& dir) override {
    // DirectoryOf gives "" for a name without a slash, which here means the working directory.
    const std::string name = dir.empty() ? "." : dir;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FileFailure(errno, FileCall::kSyncDir, name);
    int rc;
    do rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    // Saved before the close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    // Some file systems cannot flush a directory; their entries are as safe
    // as they get.
    if (rc != 0 && error != EINVAL && error != EROFS)
      return FileFailure(error, FileCall::kSyncDir, name);
    return {};
  }
};

// Not owned: an installed object has to live until another or nullptr is set.
FileSystem* installed = nullptr;

}  // namespace

FileSystem& PosixFileSystem() {
  static Posix posix;
  return posix;
}

// Looked up at each call, so a newly installed file system takes effect from the next call on; a
// reference kept from earlier still leads to the old one.
FileSystem& TheFileSystem() {
  return installed ? *installed : PosixFileSystem();
}

void SetFileSystem(FileSystem* files) {
  installed = files;
}

// Stat follows links, so a symbolic link to a regular file passes. The last two failures come from
// no system call, and their errno values are chosen here. The limit itself is allowed: with
// kSettingsFileMaxBytes, 1048576 bytes pass and 1048577 are refused.
FileStatus CheckSmallFile(const std::string& path, int64_t max_bytes) {
  FileInfo info;
  FileStatus st = TheFileSystem().Stat(path, info);
  if (!st.ok()) return st;
  if (info.type != FileType::kRegular) return FileFailure(EINVAL, FileCall::kNotRegular, path);
  if (info.size > max_bytes) return FileFailure(EFBIG, FileCall::kTooLarge, path);
  return {};
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Together with DirectoryOf it splits a path without loss: the two results joined give the path
// again. A path ending in "/" has an empty base name.
std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace tabrook
