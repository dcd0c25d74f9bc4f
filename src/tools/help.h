#pragma once
#include <string>

namespace tabrook {

// Shows the help topic filed under the tag over the current screen and
// returns to it. The window pages the topic, prints it ('P'), starts the
// shell (F9) and the ASCII tools (F2, F3). HelpTag is left as it is.
void ShowHelp(const std::string& tag);

// The ASCII chart (F2) and the ASCII scan of the current list (F3) are tools
// of their own that the help window starts. Until they are set here the
// help window neither offers nor runs them.
struct HelpAsciiTools {
  void (*chart)() = nullptr;
  void (*scan)() = nullptr;
};
void SetHelpAsciiTools(const HelpAsciiTools& tools);

}  // namespace tabrook
