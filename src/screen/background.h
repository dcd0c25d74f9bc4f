#pragma once

namespace tabrook {

// Clears the whole screen to the background and draws the title bar.
void DrawBackground();
// Redraws row 1: list name, title and help tag.
void DrawTitleBar();

}  // namespace tabrook
