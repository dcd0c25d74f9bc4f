#include "control/operations.h"

#include "convert/translate_menu.h"
#include "fields/combine_operation.h"
#include "fields/divide_operation.h"
#include "filters/filter_operation.h"
#include "lists/switch_list.h"
#include "verify/verify_menu.h"

namespace tabrook {

const MainOperations& BuiltInOperations() {
  static const MainOperations operations = {
      SwitchList,          // Switch: the list selection
      TranslateOperation,  // Translate: the TRANSLATE menu
      VerifyMenu,          // Verify: the VERIFY menu
      FilterOperation,     // Filter: the FILTER menu
      CombineOperation,    // Combine: two fields into one
      DivideOperation,     // Divide: one field into two
  };
  return operations;
}

}  // namespace tabrook
