#include "screen/help_line.h"

#include "globals/globals.h"
#include "screen/primitives.h"

namespace tabrook {

void ShowHelpLine(const std::string& text) {
  PrintRepeat(' ', 80, 25, 1, HighlightColour);
  PrintAt(text, 25, CentredColumn(int(text.size())), HighlightColour);
  // The label goes last, so a long text loses its first characters under it.
  PrintAt(" F1 Help \xB3", 25, 1, HighlightColour);
}

}  // namespace tabrook
