#pragma once
// AutoSize: the longest value of each field over the records measured, each
// value taken without its double quotes. Records are split into the field
// count of the list's first record.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lists/block_value_sizes.h"
#include "lists/line_end.h"

namespace tabrook {

class WidthMeasure {
 public:
  explicit WidthMeasure(int fields);
  // Widens every field whose value in this record is longer than its width.
  void Measure(std::string_view record);
  // The same for the whole records at the start of a list's bytes, as many
  // as are sure to be read as the bytes up to their line end
  // (block_value_sizes.h).
  RecordsMeasured MeasureRecords(std::string_view bytes, LineEnd line_end);
  // The widths so far, all 0 before the first record.
  const std::vector<int>& widths() const { return widths_; }

 private:
  std::vector<int> widths_;
};

// The three characters of a width's length text: right-aligned, blanks
// before it. A width above 999 does not fit and shows as 999.
std::string LengthText(int width);

// The number a typed text gives: its digits as a number (blanks between
// them are passed over), 0 without digits.
int WidthOfLengthText(std::string_view text);

}  // namespace tabrook
