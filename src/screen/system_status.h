#pragma once

namespace tabrook {

// The status window with four memory figures, over the current screen until
// Esc; the screen comes back exactly as it was.
void ShowSystemStatus(int fg, int bg);

}  // namespace tabrook
