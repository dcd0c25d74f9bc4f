/*
 * Shows the memory figures in a window and holds control until Esc. The screen is saved first and
 * put back last; the figures are read once, after the window opens, and do not change while it is
 * up.
 */
#include "screen/system_status.h"

#include <vector>

#include "platform/console.h"
#include "platform/memory_figures.h"
#include "screen/primitives.h"
#include "screen/windows.h"

namespace tabrook {

void ShowSystemStatus(int fg, int bg) {
  std::vector<Cell> saved;
  // The whole screen is kept, because the prompt on row 16 lies outside the window's own rows
  // 8-15.
  SaveRect(saved, 1, 1, 25, 80);
  const int attr = MakeAttr(fg, bg);
  OpenWindow(8, 25, 15, 55, 1, fg, bg, 0, -1, fg, "System Status");
  PrintAt("\xB4Press Esc to Exit\xC3", 16, 31, attr);

  const MemoryFigures m = ReadMemoryFigures();
  PrintAt("FRE('')=" + SignedDecimal(m.free_after_reclaim), 8, 25, attr);
  PrintAt("FRE(-1)=" + SignedDecimal(m.largest_free_block), 9, 25, attr);
  PrintAt("FRE(-2)=" + SignedDecimal(m.free_stack), 10, 25, attr);
  PrintAt("FRE(0) =" + SignedDecimal(m.free_before_reclaim), 11, 25, attr);

  // The console's own key reader: Alt-M here must not open a second window.
  for (;;) {
    std::string k = TheConsole().ReadKeyString();
    if (k == std::string(1, key::kEsc)) break;
    if (k.empty()) TheConsole().WaitForInput();
  }
  RestoreRect(saved, 1, 1, 25, 80);
}

}  // namespace tabrook
