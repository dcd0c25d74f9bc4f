#pragma once
// The translate screen behind the TRANSLATE menu's Literally, Records and
// Fields choices: a sample of the list on the left, the form of 13 search
// and replacement pairs on the right; F7 and F8 show the effect on the
// sample, F5 and F6 load and save the pairs, F10 runs the translation.

#include "convert/translate_menu.h"

namespace tabrook {

// One visit of the screen, from the menu choice until the user leaves it
// with Esc or a run has gone through; each visit starts with an empty form.
void TranslateScreen(TranslateMode mode);

}  // namespace tabrook
