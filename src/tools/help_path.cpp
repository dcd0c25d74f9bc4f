#include "tools/help_path.h"

#include <filesystem>

#include "platform/process.h"

#ifndef TABROOK_HELP_INSTALL_DIR
#define TABROOK_HELP_INSTALL_DIR "/usr/local/share/tabrook"
#endif

namespace tabrook {

namespace {

constexpr const char* kHelpFileName = "TABROK.HLP";

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

std::string LocateHelpFile(const std::string& start_dir) {
  const std::string in_start = start_dir + kHelpFileName;
  if (Exists(in_start)) return in_start;
  const std::string exe_dir = ExecutableDirectory();
  if (!exe_dir.empty() && Exists(exe_dir + kHelpFileName)) return exe_dir + kHelpFileName;
  return std::string(TABROOK_HELP_INSTALL_DIR) + "/" + kHelpFileName;
}

}  // namespace tabrook
