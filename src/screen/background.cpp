#include "screen/background.h"

#include "globals/globals.h"
#include "platform/console.h"
#include "screen/file_names.h"
#include "screen/primitives.h"

namespace tabrook {

namespace {
// The list's name and its blanks end before " Tabrook " in column 34.
constexpr size_t kListNameRoom = 31;

void DrawTitleTexts() {
  const std::string list = ListName.empty() ? "" : ListName + ListExt;
  if (!list.empty()) {
    std::string shown = " ";
    shown += ShownFileName(list, kListNameRoom);
    shown += ' ';
    PrintTextAs(TextFormOf(list), shown, 1, 1, HighlightColour);
  }
  PrintAt(" " + HelpTag + " ", 1, 79 - int(HelpTag.size()), HighlightColour);
  PrintAt(" Tabrook ", 1, 34, TitleColour);
  // The same texts in their order, the name whole, where the title row
  // cannot be shown.
  TheConsole().SetWindowTitle((list.empty() ? "" : list + " - ") + "Tabrook - " + HelpTag);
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
