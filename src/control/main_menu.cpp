#include "control/main_menu.h"

#include "screen/menu.h"
#include "screen/windows.h"

namespace tabrook {

namespace {
constexpr int kSwitch = 1, kTranslate = 2, kQuit = 7;

// The choice highlighted when the MAIN menu comes back after `selection`.
int NextHighlight(int selection, bool quit) {
  if (selection == kSwitch) return kTranslate;
  if (selection == kQuit && !quit) return kSwitch;
  if (selection < 0) return kSwitch;  // Esc, answered with Remain
  return selection;
}
}  // namespace

void MainMenu() {
  MainMenu(BuiltInOperations());
}

void MainMenu(const MainOperations& operations) {
  int selection = kTranslate;
  bool quit = false;
  while (!quit) {
    ShowMenu("MAIN", selection);
    // The undimmed menu and the choice come back whatever the operation does.
    PushState(selection);
    if (selection >= 1 && selection <= int(operations.size())) {
      if (operations[selection - 1]) operations[selection - 1]();
    } else {
      QuitMenu(quit);  // Quit, or Esc: both ask the quit question
    }
    PopState(selection);
    selection = NextHighlight(selection, quit);
  }
}

void QuitMenu(bool& quit) {
  int selection = 1;  // "Remain"
  ShowMenu("QUIT", selection);
  quit = selection == 2;
}

}  // namespace tabrook
