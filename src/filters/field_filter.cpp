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

// Deletes the bytes for which `drop` holds. Most fields have none of them:
// a read-only look finds the first, and only from there are the bytes
// moved, without a branch on each of them.
template <typename Drop>
void DeleteWhere(std::string& text, Drop drop) {
  char* p = text.data();
  const size_t n = text.size();
  size_t i = 0;
  while (i < n && !drop(p[i])) ++i;
  if (i == n) return;
  size_t kept = i;
  for (++i; i < n; ++i) {
    const char c = p[i];
    p[kept] = c;
    kept += !drop(c);
  }
  text.resize(kept);
}

}  // namespace

void FilterFieldText(std::string& field, const FilterCodes& codes) {
  // Deletions give the same text in any order, so the deletions before the
  // trimming are one pass over the field and those after it another.
  const bool quotes = codes.quotes == 1 || codes.quotes == 2, commas = codes.quotes == 2;
  if (quotes) DeleteWhere(field, [commas](char c) { return (c == '"') | (commas & (c == ',')); });
  // Right first, then left: "both ends" is exactly right followed by left.
  if (codes.spaces == 2 || codes.spaces == 3) TrimBlanks(field, 2);
  if (codes.spaces == 1 || codes.spaces == 3) TrimBlanks(field, 1);
  const bool blanks = codes.spaces == 4, periods = codes.periods == 1, hyphens = codes.hyphens == 1;
  if (blanks || periods || hyphens) {
    DeleteWhere(field, [=](char c) {
      return (blanks & (c == ' ')) | (periods & (c == '.')) | (hyphens & (c == '-'));
    });
  }
  if (codes.half == 1) {
    for (std::string_view pattern : {"1/2", "1 / 2", "1/ 2", "1 /2"}) ReplaceHalf(field, pattern);
  }
}

}  // namespace tabrook
