/*
 * Paints the backdrop or the title bar alone, then the title texts over it, since the fill would
 * cover them.
 */
#include "control/background.h"

#include "control/globals.h"
#include "screen/primitives.h"

namespace tabrook {

namespace {
void DrawTitleTexts() {
  if (!ListName.empty()) PrintAt(" " + ListName + ListExt + " ", 1, 1, HighlightColour);
  // With its two blanks the tag ends in column 80: seven letters start at 72.
  PrintAt(" " + HelpTag + " ", 1, 79 - int(HelpTag.size()), HighlightColour);
  PrintAt(" Tabrook ", 1, 34, TitleColour);
}
}  // namespace

void DrawBackground() {
  PrintRepeat(ColourDisplay ? '\xDB' : ' ', 2000, 1, 1, BackgroundColour);
  DrawTitleTexts();
}

void DrawTitleBar() {
  PrintRepeat('\xDB', 80, 1, 1, BackgroundColour);
  DrawTitleTexts();
}

}  // namespace tabrook
