#pragma once
// Running the user's shell on the terminal while the program waits.

#include <string>

#include "platform/status.h"

namespace tabrook {

// Runs $SHELL (or /bin/sh) interactively in dir and waits for it to end.
// The terminal must already be in its normal state. Fails when no shell
// process could be started or waited for; how the shell ended is the user's
// business.
Status RunInteractiveShell(const std::string& dir);

}  // namespace tabrook
