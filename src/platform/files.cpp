/*
 * Answers questions about files and directories and makes typed directories absolute, with
 * failures told by plain return values. FindFirst reads the whole directory, filters it by
 * MaskMatches, sorts it by NameLess unless told otherwise and keeps the result; the other search
 * methods only walk that list, so later changes on disk show up at the next FindFirst. The system
 * is called directly, not through TheFileSystem, so an installed file system has no effect here.
 */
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

// The descriptor is closed when the holder goes.
class Descriptor {
 public:
  // Takes over the descriptor; the -1 of a failed open may be held too and is not closed.
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Bytes outside a-z, those of UTF-8 characters among them, stay as they are.
char FoldCase(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Wildcard match ignoring the case of a-z: "*" any run, "?" one character.
bool MaskMatches(const std::string& mask, const std::string& name) {
  // The loop below would insist on a dot and so miss a name such as README.
  if (mask == "*.*") return true;
  size_t m = 0, n = 0;
  // `star` is the last "*" seen and `resume` the place in the name where its run ends for now. On
  // a mismatch the run grows by one and matching restarts after the star: "*.TXT" against
  // "a.b.txt" fails at "b", then lets "*" take "a.b". Going back to the last star is enough.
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
    // Compared unsigned, so that bytes above 127 sort after ASCII whether or not char is signed.
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
  }
  // A name that begins another comes first: LIST before LIST2.
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;  // names differing only in case keep a fixed order
}

// HOME counts only for the program's own user; otherwise, or when it is unset or empty, the user
// database decides. An unknown user gives "".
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

int DirectorySearch::FindFirst(const std::string& pattern, int attributes, Order order) {
  // Emptied before anything can fail, so a failed search leaves no entries of the one before.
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
    // The leading dot test also drops "." and "..".
    if (name.empty() || name[0] == '.' || !MaskMatches(mask, name)) continue;
    struct stat info;  // links are followed: a link counts as what it names
    // A link whose target is gone fails here and is skipped.
    if (fstatat(dirfd(handle), entry->d_name, &info, 0) != 0) continue;
    const bool directory = S_ISDIR(info.st_mode);
    // Pipes, devices and sockets are neither, so they are never found.
    if (directory ? want_directories : S_ISREG(info.st_mode)) entries_.push_back({name, directory});
  }
  closedir(handle);
  if (order == Order::kSorted)
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return NameLess(a.name, b.name); });
  return entries_.empty() ? kNoMoreFiles : 0;
}

int DirectorySearch::FindNext() {
  // Stops one past the last entry, so further calls keep giving kNoMoreFiles.
  if (current_ < entries_.size()) ++current_;
  return current_ < entries_.size() ? 0 : kNoMoreFiles;
}

const std::string& DirectorySearch::FoundName() const {
  // Static, because a reference is returned. A reference to a found name holds only until the next
  // FindFirst.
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
  // For a directory X_OK is the right to enter it; listing its names would need read permission,
  // which is not asked for.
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
    // For "~user/lists" `end` is 5, so the 4 characters after "~" are taken; a bare "~" gives an
    // empty user.
    const std::string user = path.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    const std::string home = HomeDirectory(user);
    // With no home found the "~" stays and is treated as an ordinary name below base.
    if (!home.empty()) path = home + (end == std::string::npos ? "" : path.substr(end));
  }
  if (path.empty() || path[0] != '/') {
    std::string from = base;
    if (from.empty() || from[0] != '/') from = WorkingDirectory() + from;
    // A doubled slash does no harm, as empty parts are skipped below: "../b" from "/home/x/"
    // becomes "/home/x//../b" and ends as "/home/b/".
    path = from + "/" + path;
  }
  // Resolve "." and ".." by name; ".." at the root stays there.
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    // The last part has no slash after it; taking the end instead moves `pos` past the size and
    // ends the loop.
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
