#pragma once
// Pieces shared by the screens of the field operations, whose settings are
// numbered in a column at the right and typed in a small window.

#include <span>
#include <string>

namespace tabrook {

// Asks for a text of up to ten characters in a window over the dimmed
// screen, labelled `label`, with the characters of `mask`. A text holding a
// comma or a double quote is asked again (it would change the first
// record's fields). False on Esc; otherwise the text as edited, padded with
// spaces to ten characters.
bool AskSettingText(const char* label, int mask, std::string& text);

// The settings' values at rows 8, 10, 12... from column `col`, each cut or
// padded to `width`.
void ShowSettingValues(std::span<const std::string> values, int col, int width);

}  // namespace tabrook
