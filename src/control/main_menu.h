#pragma once
// The main menu loop: the MAIN menu, the operation chosen from it, and the
// quit question.

#include "control/operations.h"

namespace tabrook {

// Runs the MAIN menu with the program's operations until Quit is confirmed.
void MainMenu();
// The same loop over the given operations (tests put their own in).
void MainMenu(const MainOperations& operations);

// The QUIT menu: quit becomes true exactly when "Exit" is chosen.
void QuitMenu(bool& quit);

}  // namespace tabrook
