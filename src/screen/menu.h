#pragma once
// The menu engine: every choice from a list of words goes through ShowMenu,
// driven by the built-in menu table.

#include <string>

namespace tabrook {

// Shows the menu filed under `key` with choice `selection` (1-based)
// highlighted; returns the chosen number in `selection`, or -1 after Esc.
void ShowMenu(const std::string& key, int& selection);

// The same menu over the dimmed screen, `selection` highlighted first: the
// chosen number, or -1 after Esc. The screen and HelpTag come back as they
// were.
int AskMenu(const std::string& key, int selection = 1);

}  // namespace tabrook
