#pragma once
// A directory of this process for the files a target reads and writes,
// made at the first use and removed when the process ends.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tabrook::fuzz {

inline const std::string& ScratchDir() {
  static const std::string dir = [] {
    // In memory where the system offers it: the writers flush to disk.
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tabrook-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    static const std::string made = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    return pattern + "/";
  }();
  return dir;
}

}  // namespace tabrook::fuzz
