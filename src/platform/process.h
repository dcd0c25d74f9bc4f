#pragma once
#include <string>

namespace tabrook {

// The current directory as an absolute path ending in "/" ("/" at the root).
std::string WorkingDirectory();

// Directory holding the running executable, ending in "/"; empty if unknown.
std::string ExecutableDirectory();

}  // namespace tabrook
