#include "tools/help.h"

namespace tabrook {

// Replaced by the help window once the help file exists.
void ShowHelp(const std::string&) {}

}  // namespace tabrook
