#include "filters/field_filter.h"

#include <algorithm>
#include <string_view>

#include "screen/text.h"

namespace tabrook {

namespace {

// Replaces every occurrence of `pattern` by ".5", left to right in one pass.
// ".5" holds no byte of any pattern, so a replacement never makes a new
// occurrence: one pass leaves none, as searching again from the start would.
void ReplaceHalf(std::string& field, std::string_view pattern) {
  constexpr std::string_view kHalf = ".5";
  size_t found = field.find(pattern);
  if (found == std::string::npos) return;
  size_t out = found;
  size_t in = found;
  while (in < field.size()) {
    if (field.compare(in, pattern.size(), pattern) == 0) {
      // out <= in, so the two bytes land on bytes already read.
      field[out++] = kHalf[0];
      field[out++] = kHalf[1];
      in += pattern.size();
    } else {
      field[out++] = field[in++];
    }
  }
  field.resize(out);
}

}  // namespace

void FilterFieldText(std::string& field, const FilterCodes& codes) {
  if (codes.quotes == 1 || codes.quotes == 2) DeleteChars(field, "\"");
  if (codes.quotes == 2) DeleteChars(field, ",");
  // Right first, then left: "both ends" is exactly right followed by left.
  if (codes.spaces == 2 || codes.spaces == 3) TrimBlanks(field, 2);
  if (codes.spaces == 1 || codes.spaces == 3) TrimBlanks(field, 1);
  if (codes.spaces == 4) DeleteChars(field, " ");
  if (codes.periods == 1) DeleteChars(field, ".");
  if (codes.hyphens == 1) DeleteChars(field, "-");
  if (codes.half == 1) {
    for (std::string_view pattern : {"1/2", "1 / 2", "1/ 2", "1 /2"}) ReplaceHalf(field, pattern);
  }
}

}  // namespace tabrook
