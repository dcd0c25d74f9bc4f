#pragma once
// The sample of the filter screens: the sample record split into the field
// count of the list's first record and changed as a run would change it
// (record 1 never is, since a run copies it), shown in the field column
// with the target field highlighted.

#include <functional>
#include <span>
#include <string>

#include "filters/record_rewrite.h"
#include "lists/delimited.h"

namespace tabrook {

class FilterSample {
 public:
  // Opens the sample on the list's first record; false when the list cannot
  // be read (the user has been told).
  bool Open();
  void Close();

  // The fields of the sample as read, for picking a field.
  std::span<const std::string> Fields();
  // Label and field column; `target` 0 highlights every field.
  void Show(int target, const FieldChange& change);
  // F7 and F8: the previous or next sample, shown; a buzz at the ends.
  void Prior(int target, const FieldChange& change);
  void Next(int target, const FieldChange& change);

  // The first row's field (1-based), kept from the picker.
  int top = 1;

 private:
  FieldRewrite fields_{0};
};

// The start of a filter screen: the operation screen, the structure check
// of the list ("BAD_STRUCT" when it has no CR-LF), the sample of record 1
// and, with `pick`, the field picker. False when the screen is not entered
// or was left in the picker; the sample is then closed. `target` is the
// picked field, or 0 without `pick`.
bool StartFilterScreen(bool pick, FilterSample& sample, int& target);

// What a filter screen does with its keys besides stepping the sample.
struct FilterScreenKeys {
  int settings = 0;                       // keys '1' up to this
  std::function<void(int)> ask_setting;   // 0-based
  std::function<void()> show_settings;    // the values column
  std::function<void()> load, save, run;  // F5, F6, F10
};

// The keys of a filter screen until it is left: the settings keys and F5
// show the values and the sample again, F7 and F8 step the sample, F10
// closes it and runs, Esc closes it.
void RunFilterScreenKeys(FilterSample& sample, int target, const FieldChange& change,
                         const FilterScreenKeys& keys);

// The five labels' values column: text padded or cut to `width` at (row, col).
void ShowSettingText(const std::string& text, int row, int col, int width);

}  // namespace tabrook
