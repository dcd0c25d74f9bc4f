/*
 * Runs two nested menus as loops: each shows its menu, runs the chosen action and shows the menu
 * again, until the selection comes back below 1. The outer menu hands its set of actions on to the
 * inner one, so a caller can run both with actions other than the built-in ones. An action left
 * empty is skipped and the menu comes back.
 */
#include "convert/translate_menu.h"

#include "convert/to_delimited_screen.h"
#include "convert/to_fixed_screen.h"
#include "convert/translate_screen.h"
#include "screen/menu.h"
#include "screen/windows.h"

namespace tabrook {

namespace {

constexpr int kConvert = 1, kLiterally = 2, kRecords = 3;
constexpr int kDelimitedToFixed = 1;

void Run(const std::function<void()>& action) {
  if (action) action();
}

}  // namespace

const TranslateActions& BuiltInTranslateActions() {
  static const TranslateActions actions = {ConvertDelimited, ConvertFixed, TranslateScreen};
  return actions;
}

void TranslateOperation() {
  TranslateMenu(BuiltInTranslateActions());
}

void TranslateMenu(const TranslateActions& actions) {
  int selection = kLiterally;
  for (;;) {
    ShowMenu("TRANSLATE", selection);
    if (selection < 1) return;
    PushState(selection);
    if (selection == kConvert) {
      ConvertMenu(actions);
    } else if (actions.translate) {
      // Any selection other than 2 or 3 that gets here, such as 4, runs the Fields mode.
      actions.translate(selection == kLiterally ? TranslateMode::kLiterally
                        : selection == kRecords ? TranslateMode::kRecords
                                                : TranslateMode::kFields);
    }
    PopState(selection);
  }
}

void ConvertMenu(const TranslateActions& actions) {
  int selection = kDelimitedToFixed;
  for (;;) {
    ShowMenu("CONVERT", selection);
    if (selection < 1) return;
    PushState(selection);
    Run(selection == kDelimitedToFixed ? actions.delimited_to_fixed : actions.fixed_to_delimited);
    PopState(selection);
  }
}

}  // namespace tabrook
