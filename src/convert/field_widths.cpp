/*
 * Keeps a running maximum of the value sizes per field, which further records can only widen, and
 * turns a width into its length text and back.
 */
#include "convert/field_widths.h"

#include <algorithm>

#include "convert/fixed_record.h"
#include "lists/delimited.h"

namespace tabrook {

WidthMeasure::WidthMeasure(int fields) : widths_(size_t(std::max(fields, 0)), 0) {}

void WidthMeasure::Measure(std::string_view record) {
  WidenToValueSizes(record, widths_);
}

RecordsMeasured WidthMeasure::MeasureRecords(std::string_view bytes, LineEnd line_end) {
  return WidenToValueSizesOfRecords(bytes, line_end, widths_);
}

std::string LengthText(int width) {
  std::string digits = std::to_string(std::clamp(width, 0, kMaxFieldWidth));
  // The clamp leaves one to three digits, so the subtraction cannot wrap: 7 gets two blanks, 1200
  // becomes "999" and gets none.
  return std::string(3 - digits.size(), ' ') + digits;
}

int WidthOfLengthText(std::string_view text) {
  int width = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') width = width * 10 + (c - '0');
  }
  return width;
}

}  // namespace tabrook
