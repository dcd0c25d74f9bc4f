#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/printer.h"
#include "platform/process.h"

namespace tabrook {

namespace {

constexpr size_t kCopyBlock = 4096;

// The descriptor is closed when the holder goes; errors of that close are
// only looked at where the caller closes it itself.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  // Closes now; 0 or the errno of the close.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Writes all bytes; 0 or the errno (ENOSPC when the device takes nothing).
int WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    data += n;
    size -= size_t(n);
  }
  return 0;
}

// Copies the bytes and the times from one open file to another; 0 or errno.
int CopyContents(int in, int out, const struct stat& source) {
  char block[kCopyBlock];
  for (;;) {
    const ssize_t n = read(in, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    if (const int status = WriteAll(out, block, size_t(n))) return status;
  }
  // Flushed to the disk so that a copy reported complete is complete.
  if (fsync(out) != 0 && errno != EINVAL && errno != EROFS) return errno;
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  if (futimens(out, times) != 0) return errno;
  return 0;
}

char FoldCase(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Wildcard match ignoring the case of a-z: "*" any run, "?" one character.
bool MaskMatches(const std::string& mask, const std::string& name) {
  if (mask == "*.*") return true;
  size_t m = 0, n = 0;
  size_t star = std::string::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || FoldCase(mask[m]) == FoldCase(name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool NameLess(const std::string& a, const std::string& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const char ca = FoldCase(a[i]), cb = FoldCase(b[i]);
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;  // names differing only in case keep a fixed order
}

std::string HomeDirectory(const std::string& user) {
  if (user.empty()) {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
  }
  const struct passwd* entry = user.empty() ? getpwuid(getuid()) : getpwnam(user.c_str());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  // Non-blocking, so that a named pipe without a writer cannot hold us.
  Descriptor fd(open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return false;
  struct stat info;
  return fstat(fd.get(), &info) == 0 && !S_ISDIR(info.st_mode);
}

int CopyFile(const std::string& source, const std::string& destination) {
  if (source.empty() || destination.empty()) return -1;
  Descriptor in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return errno;
  struct stat from;
  if (fstat(in.get(), &from) != 0) return errno;
  if (S_ISDIR(from.st_mode)) return EISDIR;
  struct stat to;
  // Truncating the destination would destroy a source that is the same file.
  if (stat(destination.c_str(), &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino)
    return EINVAL;
  Descriptor out(open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (out.get() < 0) return errno;
  struct stat made;
  const bool regular = fstat(out.get(), &made) == 0 && S_ISREG(made.st_mode);
  int status = CopyContents(in.get(), out.get(), from);
  const int close_status = out.Close();
  if (status == 0) status = close_status;
  // An incomplete copy is removed; a device or pipe named as destination stays.
  if (status != 0 && regular) unlink(destination.c_str());
  return status;
}

int DirectorySearch::FindFirst(const std::string& pattern, int attributes, Order order) {
  entries_.clear();
  current_ = 0;
  if (pattern.empty()) return -1;
  const size_t slash = pattern.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
  const std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  DIR* handle = opendir(dir.c_str());
  if (!handle) return errno;
  const bool want_directories = (attributes & search_attr::kDirectory) != 0;
  while (const struct dirent* entry = readdir(handle)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.' || !MaskMatches(mask, name)) continue;
    struct stat info;  // links are followed: a link counts as what it names
    if (fstatat(dirfd(handle), entry->d_name, &info, 0) != 0) continue;
    const bool directory = S_ISDIR(info.st_mode);
    if (directory ? want_directories : S_ISREG(info.st_mode)) entries_.push_back({name, directory});
  }
  closedir(handle);
  if (order == Order::kSorted)
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return NameLess(a.name, b.name); });
  return entries_.empty() ? kNoMoreFiles : 0;
}

int DirectorySearch::FindNext() {
  if (current_ < entries_.size()) ++current_;
  return current_ < entries_.size() ? 0 : kNoMoreFiles;
}

const std::string& DirectorySearch::FoundName() const {
  static const std::string kNone;
  return current_ < entries_.size() ? entries_[current_].name : kNone;
}

bool DirectorySearch::FoundIsDirectory() const {
  return current_ < entries_.size() && entries_[current_].directory;
}

std::string CurrentDir() {
  return WorkingDirectory();
}

bool DirExists(const std::string& path) {
  if (path.empty()) return false;
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool PrinterReady(int port) {
  if (port < 1 || port > 3) return true;
  return SpoolerReady();
}

std::string ExpandDirectory(const std::string& typed, const std::string& base) {
  std::string path = typed;
  if (!path.empty() && path[0] == '~') {
    const size_t end = path.find('/');
    const std::string user = path.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    const std::string home = HomeDirectory(user);
    if (!home.empty()) path = home + (end == std::string::npos ? "" : path.substr(end));
  }
  if (path.empty() || path[0] != '/') {
    std::string from = base;
    if (from.empty() || from[0] != '/') from = WorkingDirectory() + from;
    path = from + "/" + path;
  }
  // Resolve "." and ".." by name; ".." at the root stays there.
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    const std::string part = path.substr(pos, next - pos);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = next + 1;
  }
  std::string result = "/";
  for (const std::string& part : parts) result += part + "/";
  return result;
}

}  // namespace tabrook
