#include "control/operations.h"

#include "lists/switch_list.h"

namespace tabrook {

namespace {
// An operation whose screens do not exist yet returns at once, so the main
// menu comes back unchanged.
void NotBuiltYet() {}
}  // namespace

const MainOperations& BuiltInOperations() {
  static const MainOperations operations = {
      SwitchList,   // Switch: the list selection
      NotBuiltYet,  // Translate: the TRANSLATE menu
      NotBuiltYet,  // Verify: the VERIFY menu
      NotBuiltYet,  // Filter: the FILTER menu
      NotBuiltYet,  // Combine: two fields into one
      NotBuiltYet,  // Divide: one field into two
  };
  return operations;
}

}  // namespace tabrook
