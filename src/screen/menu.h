#pragma once
// The menu engine: every choice from a list of words goes through ShowMenu,
// driven by the built-in menu table.

#include <string>

namespace tabrook {

// Shows the menu filed under `key` with choice `selection` (1-based)
// highlighted; returns the chosen number in `selection`, or -1 after Esc.
void ShowMenu(const std::string& key, int& selection);

}  // namespace tabrook
