#pragma once
// The TRANSLATE menu of the main menu's Translate choice, and the CONVERSION
// menu of its Convert choice. Both come back after every action until Esc.

#include <functional>

namespace tabrook {

enum class TranslateMode { kLiterally, kRecords, kFields };

// What the two menus run.
struct TranslateActions {
  std::function<void()> delimited_to_fixed;
  std::function<void()> fixed_to_delimited;
  std::function<void(TranslateMode)> translate;
};

// The actions the program runs.
const TranslateActions& BuiltInTranslateActions();

// The main menu's Translate: the TRANSLATE menu over the built-in actions.
void TranslateOperation();
// The TRANSLATE menu, "Literally" highlighted first, then the last choice
// made; returns on Esc.
void TranslateMenu(const TranslateActions& actions);

// The CONVERSION menu, "Delimited to Fixed" highlighted first; returns on Esc.
void ConvertMenu(const TranslateActions& actions);

}  // namespace tabrook
