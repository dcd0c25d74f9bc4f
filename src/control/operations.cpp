#include "control/operations.h"

#include "convert/translate_menu.h"
#include "filters/filter_operation.h"
#include "lists/switch_list.h"
#include "verify/verify_menu.h"

namespace tabrook {

namespace {
// An operation whose screens do not exist yet returns at once, so the main
// menu comes back unchanged.
void NotBuiltYet() {}
}  // namespace

const MainOperations& BuiltInOperations() {
  static const MainOperations operations = {
      SwitchList,   // Switch: the list selection
      TranslateOperation,  // Translate: the TRANSLATE menu
      VerifyMenu,   // Verify: the VERIFY menu
      FilterOperation,  // Filter: the FILTER menu
      NotBuiltYet,  // Combine: two fields into one
      NotBuiltYet,  // Divide: one field into two
  };
  return operations;
}

}  // namespace tabrook
