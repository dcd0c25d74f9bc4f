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
  if (!exe_dir.empty()) {
    if (FileExists(exe_dir + kHelpFileName)) return exe_dir + kHelpFileName;
    // An installed program finds its copy under its own prefix, wherever
    // the prefix was put at install time (bin/ and share/tabrook/ beside).
    const std::string beside = exe_dir + "../share/tabrook/" + kHelpFileName;
    if (FileExists(beside)) return beside;
  }
  return std::string(TABROOK_HELP_INSTALL_DIR) + "/" + kHelpFileName;
}

}  // namespace tabrook
