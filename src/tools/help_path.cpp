#include "tools/help_path.h"

#include "platform/files.h"
#include "platform/process.h"

#ifndef TABROOK_HELP_INSTALL_DIR
#define TABROOK_HELP_INSTALL_DIR "/usr/local/share/tabrook"
#endif

namespace tabrook {

namespace {

constexpr const char* kHelpFileName = "TABROK.HLP";

}  // namespace

std::string LocateHelpFile(const std::string& start_dir) {
  const std::string in_start = start_dir + kHelpFileName;
  if (FileExists(in_start)) return in_start;
  const std::string exe_dir = ExecutableDirectory();
  if (!exe_dir.empty() && FileExists(exe_dir + kHelpFileName)) return exe_dir + kHelpFileName;
  return std::string(TABROOK_HELP_INSTALL_DIR) + "/" + kHelpFileName;
}

}  // namespace tabrook
