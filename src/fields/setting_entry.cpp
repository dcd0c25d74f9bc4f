/*
 * Asks for a short setting text in a pop-up window and prints a column of setting values for the
 * field operation screens.
 */
#include "fields/setting_entry.h"

#include "globals/globals.h"
#include "platform/console.h"
#include "screen/field_editor.h"
#include "screen/primitives.h"
#include "screen/text_form.h"
#include "screen/windows.h"

namespace tabrook {

bool AskSettingText(const char* label, int mask, std::string& text) {
  pushscr();
  DimScreen();
  OpenWindow(10, 10, 10, 37, 1, WindowFg, WindowBg, GrowWindows, ShadowMode, WindowText, "");
  PrintAt(label, 10, 11, WindowText);
  int code;
  for (;;) {
    // Each round starts from ten blanks, so a refused text is not offered again.
    text.assign(10, ' ');
    Locate(10, 26);
    code = EditLine(text, mask, HelpTag);
    // Esc leaves even when the text holds a comma or quote.
    if (code == key::kEsc || text.find_first_of(",\"") == std::string::npos) break;
  }
  popscr();
  return code != key::kEsc;
}

void ShowSettingValues(std::span<const std::string> values, int col, int width) {
  int row = 8;
  for (const std::string& value : values) {
    PrintTextIn(ListTextHead(value, size_t(width)), row, col, width, WindowText);
    row += 2;
  }
}

}  // namespace tabrook
