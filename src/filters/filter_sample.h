#pragma once
// The sample of the filter screens: the sample record split into the field
// count of the list's first record and changed as a run would change it
// (record 1 never is, since a run copies it), shown in the field column
// with the target field highlighted.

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

// The five labels' values column: text padded or cut to `width` at (row, col).
void ShowSettingText(const std::string& text, int row, int col, int width);

}  // namespace tabrook
