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

// Deletes the bytes that the table marks. Most fields have none of them:
// a read-only look finds the first, and only from there are the bytes
// moved, without a branch on each of them.
void DeleteMarked(std::string& text, const std::array<bool, 256>& marked) {
  char* p = text.data();
  const size_t n = text.size();
  size_t i = 0;
  while (i < n && !marked[static_cast<unsigned char>(p[i])]) ++i;
  if (i == n) return;
  size_t kept = i;
  for (++i; i < n; ++i) {
    const char c = p[i];
    p[kept] = c;
    kept += !marked[static_cast<unsigned char>(c)];
  }
  text.resize(kept);
}

}  // namespace

FieldFilter::FieldFilter(const FilterCodes& codes) : codes_(codes) {
  // Deletions give the same text in any order, so the deletions before the
  // trimming are one pass over the field and those after it another.
  auto mark = [](std::array<bool, 256>& table, bool& any, char c) {
    table[static_cast<unsigned char>(c)] = true;
    any = true;
  };
  if (codes.quotes == 1 || codes.quotes == 2) mark(before_trim_, before_trim_any_, '"');
  if (codes.quotes == 2) mark(before_trim_, before_trim_any_, ',');
  if (codes.spaces == 4) mark(after_trim_, after_trim_any_, ' ');
  if (codes.periods == 1) mark(after_trim_, after_trim_any_, '.');
  if (codes.hyphens == 1) mark(after_trim_, after_trim_any_, '-');
}

void FieldFilter::Apply(std::string& field) const {
  if (before_trim_any_) DeleteMarked(field, before_trim_);
  // Right first, then left: "both ends" is exactly right followed by left.
  if (codes_.spaces == 2 || codes_.spaces == 3) TrimBlanks(field, 2);
  if (codes_.spaces == 1 || codes_.spaces == 3) TrimBlanks(field, 1);
  if (after_trim_any_) DeleteMarked(field, after_trim_);
  if (codes_.half == 1) {
    for (std::string_view pattern : {"1/2", "1 / 2", "1/ 2", "1 /2"}) ReplaceHalf(field, pattern);
  }
}

void FilterFieldText(std::string& field, const FilterCodes& codes) {
  FieldFilter(codes).Apply(field);
}

}  // namespace tabrook
