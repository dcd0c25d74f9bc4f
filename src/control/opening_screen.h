#pragma once

namespace tabrook {

// The opening screen: the title panel, drawn at once, until a key is
// pressed. The screen stays on display when it returns.
void ShowOpeningScreen();

}  // namespace tabrook
