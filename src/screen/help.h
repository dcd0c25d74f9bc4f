#pragma once
// Help over the current screen. The help window reads the help file and
// starts tools of its own, all above the screens; the screens reach it
// through the window that start-up installs here.

#include <string>

namespace tabrook {

// Shows the help topic filed under the tag over the current screen and
// returns to it. HelpTag is left as it is. Before a help window is
// installed nothing is shown.
void ShowHelp(const std::string& tag);

using HelpWindow = void (*)(const std::string& tag);
// The window ShowHelp opens from now on (nullptr: none).
void SetHelpWindow(HelpWindow window);

}  // namespace tabrook
