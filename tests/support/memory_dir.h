#pragma once
// A new directory for the files of tests, in memory where the system offers
// it: the writers flush to disk, and thousands of runs stay fast.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace tabrook {

// Makes PREFIX-XXXXXX under /dev/shm, or else in the temporary directory;
// gives its path without a "/" at the end, or "" when none could be made.
inline std::string NewDirInMemory(const std::string& prefix) {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace tabrook
