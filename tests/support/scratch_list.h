#pragma once
// The current list in a directory of its own: runs and screens under test
// work on DIR/NAME.EXT, the directory being ListPath.

#include <string>

#include "globals/globals.h"
#include "temp_dir.h"

namespace tabrook {

// Makes NAME.EXT in the directory (ending in "/") the current list.
inline void UseList(const std::string& dir, const std::string& name = "names",
                    const std::string& ext = ".txt") {
  ListPath = dir;
  ListName = name;
  ListExt = ext;
}

// A fresh directory, removed with everything in it afterwards, whose
// NAME.EXT is the current list from the start.
class ScratchList : public TempDir {
 public:
  explicit ScratchList(const std::string& name = "names", const std::string& ext = ".txt")
      : list_(*this / (name + ext)) {
    UseList(dir(), name, ext);
  }

  const std::string& List() const { return list_; }
  void WriteList(const std::string& bytes) const { Write(list_, bytes); }
  std::string ListBytes() const { return Read(list_); }

 private:
  std::string list_;
};

}  // namespace tabrook
