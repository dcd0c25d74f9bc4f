/*
 * Loops on the FILTER menu and opens the chosen screen until a choice below 1 ends the loop.
 */
#include "filters/filter_operation.h"

#include "filters/filter_screen.h"
#include "filters/phone_screen.h"
#include "globals/globals.h"
#include "screen/menu.h"
#include "screen/windows.h"

namespace tabrook {

void FilterOperation() {
  int choice = 1;  // kept from one visit of the menu to the next
  for (;;) {
    ShowMenu("FILTER", choice);
    if (choice < 1) return;
    // PopState must follow every PushState, so a case leaves the switch by break and not by
    // return.
    PushState(choice);
    switch (choice) {
      case 1:
        HelpTag = "FILTER_RECORDS";
        EditFilterSettings(1, ".FLR");
        break;
      case 2:
        HelpTag = "FILTER_FIELDS";
        EditFilterSettings(2, ".FLF");
        break;
      case 3:
        PhoneOperation();
        break;
      default:
        break;
    }
    PopState(choice);
  }
}

}  // namespace tabrook
