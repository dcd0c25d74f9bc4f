#pragma once
#include <string>

namespace tabrook {

// Shows the help topic filed under the tag over the current screen and
// returns to it.
void ShowHelp(const std::string& tag);

}  // namespace tabrook
