#pragma once
// The program from start-up to its ending, on the console already installed.

#include <string>
#include <vector>

namespace tabrook {

// Start-up, the session and the ending. Returns the exit code.
int RunTabrook(const std::vector<std::string>& args);

// The start-up steps that set the global settings from the options, without
// the opening screen.
void ApplyStartupSettings(const std::vector<std::string>& args);

}  // namespace tabrook
