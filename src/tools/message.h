#pragma once
#include <string>

namespace tabrook {

// The message box: shows the text with "Press Any Key to Continue" and
// returns after a key, with the screen as it was.
void ShowMessage(const std::string& text);

}  // namespace tabrook
