#pragma once
#include "screen/help.h"

namespace tabrook {

// Makes the help window what ShowHelp (screen/help.h) opens. The window
// pages the topic, prints it ('P'), starts the shell (F9) and the ASCII
// tools (F2, F3).
void InstallHelp();

// The ASCII chart (F2) and the ASCII scan of the current list (F3) are tools
// of their own that the help window starts. Until they are set here the
// help window neither offers nor runs them.
struct HelpAsciiTools {
  void (*chart)() = nullptr;
  void (*scan)() = nullptr;
};
void SetHelpAsciiTools(const HelpAsciiTools& tools);

}  // namespace tabrook
