#pragma once
// Running the user's shell on the terminal while the program waits.

#include <string>

namespace tabrook {

// Runs $SHELL (or /bin/sh) interactively in dir and waits for it to end.
// The terminal must already be in its normal state. Gives the shell's exit
// status, or -1 when it could not be started.
int RunInteractiveShell(const std::string& dir);

}  // namespace tabrook
