#pragma once
#include <string>

namespace tabrook {

// The message box: shows the text with "Press Any Key to Continue" and
// returns after a key, with the screen as it was. A text longer than a line
// of the box goes on over the next ones, the box growing for it.
void ShowMessage(const std::string& text);

}  // namespace tabrook
