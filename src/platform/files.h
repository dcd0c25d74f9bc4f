#pragma once
// File and directory services that report every failure as a result instead
// of stopping the program: existence tests, directory searches, directory
// checks, printer readiness. Paths are POSIX.

#include <string>
#include <vector>

namespace tabrook {

// True when the name is a file that can be opened for reading (not a
// directory); false for an empty name and on any failure.
bool FileExists(const std::string& name);

// Attribute mask bits of a directory search: 0 finds ordinary files only.
namespace search_attr {
constexpr int kDirectory = 16;  // directories are found as well
}  // namespace search_attr

// Result of a search step when nothing (more) matches.
constexpr int kNoMoreFiles = 18;

// A directory search: FindFirst reads the directory once, FindNext walks the
// matching entries. A mask such as "*.TXT" matches names whatever their case
// ("*" any run, "?" one character, "*.*" everything). Hidden names (leading
// ".") are never found. Names are given whole, however long.
class DirectorySearch {
 public:
  enum class Order { kSorted, kDirectory };

  // pattern: a mask with an optional directory ("lists/*.TXT"). Gives 0 when
  // an entry was found, -1 for an empty pattern, kNoMoreFiles when none
  // matches, or the errno that kept the directory from being read.
  int FindFirst(const std::string& pattern, int attributes, Order order = Order::kSorted);
  // The next entry: 0, or kNoMoreFiles after the last (also before FindFirst).
  int FindNext();
  // The current entry's name, without its directory; empty when none.
  const std::string& FoundName() const;
  bool FoundIsDirectory() const;

 private:
  struct Entry {
    std::string name;
    bool directory;
  };
  std::vector<Entry> entries_;
  size_t current_ = 0;
};

// The working directory, absolute and ending in "/".
std::string CurrentDir();

// True when the path is a directory that can be entered. The process's
// current directory is never changed.
bool DirExists(const std::string& path);

// Ports 1-3: true when TABROOK_PRINTER names a file or the spooler has a
// default destination. Any other port: true.
bool PrinterReady(int port);

// The directory typed at a prompt as an absolute path ending in "/": case
// kept, "~" and "~user" for home directories, a relative path taken from
// base (itself from the working directory when not absolute), "." and ".."
// resolved by name without looking at the disk.
std::string ExpandDirectory(const std::string& typed, const std::string& base);

}  // namespace tabrook
