#pragma once
// The file-system layer: every file operation of a run goes through here, so
// that errors come back as values (the error number and the file concerned)
// and tests can make any single call fail. The POSIX implementation is the
// one in use unless a test installs another.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tabrook {

// What was being done when an error happened; it words the message.
enum class FileCall : uint8_t {
  kNone,
  kOpenRead,
  kCreate,
  kRead,
  kWrite,
  kSync,
  kClose,
  kStat,
  kLstat,
  kRealPath,
  kSetMode,
  kSetOwner,
  kLink,
  kRename,
  kUnlink,
  kSyncDir,
  kLock,
  kStatOpen,
  kNotRegular,  // the file exists but is no regular file (no system call failed)
  kSameFile,    // two names of the run would be the same file
  kInUse,       // another run holds the work file of the list's family
  kChanged,     // the list is no longer the file the run read
  kSymlink,     // a file the run would write is a symbolic link
  kTooLarge,    // a file read whole is larger than such a file can be
};

// The result of a file operation: error 0 is success. A failure names the
// file it concerns. (Failures that are no file call: Status, platform/status.h.)
struct FileStatus {
  int error = 0;  // an errno value
  FileCall call = FileCall::kNone;
  std::string path;

  bool ok() const { return error == 0; }
};

FileStatus FileFailure(int error, FileCall call, const std::string& path);

enum class FileType : uint8_t { kRegular, kDirectory, kSymlink, kOther };

struct FileInfo {
  FileType type = FileType::kOther;
  unsigned mode = 0;  // permission bits, 07777
  uint32_t uid = 0;
  uint32_t gid = 0;
  int64_t size = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t links = 0;
  int64_t mtime_ns = 0;  // the last change of the content, in nanoseconds

  bool SameFile(const FileInfo& other) const {
    return device == other.device && inode == other.inode;
  }
};

// An open file: its descriptor and the name it was opened by.
struct OpenFile {
  int fd = -1;
  std::string path;
  bool is_open() const { return fd >= 0; }
};

enum class CreateMode : uint8_t {
  kExclusive,  // a new file; fails when the name exists (also as a symbolic link)
  kTruncate,   // a new file or an existing one emptied
  kAppend,     // a new file or an existing one written at its end
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual FileStatus OpenRead(const std::string& path, OpenFile& file) = 0;
  // Opens for writing; `perms` are the permission bits of a new file (before umask).
  virtual FileStatus Create(const std::string& path, CreateMode mode, unsigned perms,
                            OpenFile& file) = 0;
  // Reads up to `size` bytes; `got` 0 means the end of the file.
  virtual FileStatus Read(const OpenFile& file, char* buffer, size_t size, size_t& got) = 0;
  // The same from byte `offset` of the file on, leaving the file's position
  // alone, so that several threads may read one open file at once.
  virtual FileStatus ReadAt(const OpenFile& file, int64_t offset, char* buffer, size_t size,
                            size_t& got) = 0;
  // Writes up to `size` bytes; `written` may be less (a short write).
  virtual FileStatus Write(const OpenFile& file, const char* data, size_t size,
                           size_t& written) = 0;
  virtual FileStatus Sync(const OpenFile& file) = 0;
  // Asks the system to start writing the given bytes of the file to disk
  // now and to flush them in the background, so that the flush at the end
  // has little left to do. Only a hint: errors come back from Sync.
  virtual void StartWriteBack(const OpenFile& file, int64_t offset, int64_t size) {
    (void)file, (void)offset, (void)size;
  }
  // Closes the file; it counts as closed afterwards even when this fails.
  virtual FileStatus Close(OpenFile& file) = 0;
  // Takes an exclusive lock on the file, held until the descriptor is
  // closed, without waiting: EWOULDBLOCK when another open file holds it.
  virtual FileStatus Lock(const OpenFile& file) = 0;
  // Describes the open file.
  virtual FileStatus StatOpen(const OpenFile& file, FileInfo& info) = 0;
  // Follows symbolic links.
  virtual FileStatus Stat(const std::string& path, FileInfo& info) = 0;
  // Describes a symbolic link itself.
  virtual FileStatus Lstat(const std::string& path, FileInfo& info) = 0;
  // The absolute name with every symbolic link resolved.
  virtual FileStatus RealPath(const std::string& path, std::string& resolved) = 0;
  virtual FileStatus SetMode(const OpenFile& file, unsigned perms) = 0;
  virtual FileStatus SetOwner(const OpenFile& file, uint32_t uid, uint32_t gid) = 0;
  // A second name for the file `from` (a symbolic link is not followed).
  virtual FileStatus Link(const std::string& from, const std::string& to) = 0;
  // Replaces `to` in one step.
  virtual FileStatus Rename(const std::string& from, const std::string& to) = 0;
  virtual FileStatus Unlink(const std::string& path) = 0;
  // Flushes a directory's entries to disk.
  virtual FileStatus SyncDirectory(const std::string& dir) = 0;
};

// The file system in use.
FileSystem& TheFileSystem();
// Installs another file system (tests); nullptr puts the POSIX one back.
void SetFileSystem(FileSystem* files);
// The POSIX implementation itself, for wrappers that pass calls on.
FileSystem& PosixFileSystem();

// The largest settings file, exception word list and help file read; each
// is read whole, so a larger one is refused rather than read for ever.
inline constexpr int64_t kSettingsFileMaxBytes = 1 << 20;
inline constexpr int64_t kHelpFileMaxBytes = 16 << 20;

// A file that is read whole: it must be a regular file (no device, pipe or
// directory, which could be read for ever or block) of at most `max_bytes`.
FileStatus CheckSmallFile(const std::string& path, int64_t max_bytes);

// "dir/name" -> "dir/" (with its "/"), "name" -> "", "/name" -> "/".
std::string DirectoryOf(const std::string& path);
// "dir/name" -> "name".
std::string BaseNameOf(const std::string& path);

}  // namespace tabrook
