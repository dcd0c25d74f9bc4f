/*
 * Passes each help request on to one installed function and does nothing while none is set.
 */
#include "screen/help.h"

namespace tabrook {

namespace {
HelpWindow help_window = nullptr;
}  // namespace

void ShowHelp(const std::string& tag) {
  if (help_window) help_window(tag);
}

void SetHelpWindow(HelpWindow window) {
  help_window = window;
}

}  // namespace tabrook
