#pragma once
#include <string>

namespace tabrook {

// The current directory as an absolute path ending in "/" ("/" at the root).
std::string WorkingDirectory();

// Directory holding the running executable, ending in "/"; empty if unknown.
std::string ExecutableDirectory();

// The processors this process may run on (its affinity mask, as taskset or
// a container's CPU set leaves it), at least 1.
int UsableProcessors();

}  // namespace tabrook
