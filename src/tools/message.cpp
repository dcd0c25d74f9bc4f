/*
 * Draws a one-line box over the dimmed screen and blocks until a key arrives; the closing popscr
 * undoes everything drawn since pushscr, help line included.
 */
#include "tools/message.h"

#include "control/globals.h"
#include "screen/help_line.h"
#include "screen/primitives.h"
#include "screen/windows.h"

namespace tabrook {

void ShowMessage(const std::string& text) {
  pushscr();
  DimScreen();
  OpenWindow(10, 15, 15, 65, 1, WindowFg, WindowBg, GrowWindows, ShadowMode, WindowFg, "");
  PrintAt(text, 12, CentredColumn(int(text.size())), WindowText);
  ShowHelpLine("Press Any Key to Continue");
  WaitKey();  // the key only dismisses the box
  popscr();
}

}  // namespace tabrook
