#include "screen/menu.h"

namespace tabrook {

// Replaced by the menu engine.
void ShowMenu(const std::string&, int& selection) { selection = -1; }

}  // namespace tabrook
