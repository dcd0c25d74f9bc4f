#pragma once
// A directory of this process for the files a target reads and writes,
// made at the first use and removed when the process ends.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "memory_dir.h"

namespace tabrook::fuzz {

inline const std::string& ScratchDir() {
  static const std::string dir = [] {
    static const std::string made = NewDirInMemory("tabrook-fuzz");
    if (made.empty()) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    return made + "/";
  }();
  return dir;
}

}  // namespace tabrook::fuzz
