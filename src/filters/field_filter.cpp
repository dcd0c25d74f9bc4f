#include "filters/field_filter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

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

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// Copies the n bytes at `from` to `to` (to <= from) without those that
// `marked` has `bit` set for; gives how many are kept. No branch on the
// bytes, so that where the marked ones fall costs nothing.
size_t CopyUnmarked(const char* from, size_t n, char* to, const std::array<uint8_t, 256>& marked,
                    uint8_t bit) {
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = from[i];
    to[kept] = c;
    kept += (marked[static_cast<unsigned char>(c)] & bit) == 0;
  }
  return kept;
}

}  // namespace

FieldFilter::FieldFilter(const FilterCodes& codes) : codes_(codes) {
  // Deletions give the same text in any order, so the deletions before the
  // trimming are one pass over the field and those after it another.
  auto mark = [this](uint8_t bit, char c) {
    marked_[static_cast<unsigned char>(c)] |= bit;
    any_ |= bit;
  };
  if (codes.quotes == 1 || codes.quotes == 2) mark(kBeforeTrim, '"');
  if (codes.quotes == 2) mark(kBeforeTrim, ',');
  if (codes.spaces == 4) mark(kAfterTrim, ' ');
  if (codes.periods == 1) mark(kAfterTrim, '.');
  if (codes.hyphens == 1) mark(kAfterTrim, '-');
  trim_right_ = codes.spaces == 2 || codes.spaces == 3;
  trim_left_ = codes.spaces == 1 || codes.spaces == 3;
}

void FieldFilter::Apply(std::string& field) const {
  char* p = field.data();
  size_t n = field.size();
  // One look at every byte tells which deletions have anything to do.
  uint8_t found = 0;
  if (any_ != 0)
    for (size_t i = 0; i < n; ++i) found |= marked_[static_cast<unsigned char>(p[i])];
  if (found & kBeforeTrim) n = CopyUnmarked(p, n, p, marked_, kBeforeTrim);
  // Right first, then left: "both ends" is exactly right followed by left.
  if (trim_right_)
    while (n > 0 && IsBlank(p[n - 1])) --n;
  size_t first = 0;
  if (trim_left_)
    while (first < n && IsBlank(p[first])) ++first;
  // The deletions after the trimming move the kept bytes to the front too.
  if (found & kAfterTrim) {
    n = CopyUnmarked(p + first, n - first, p, marked_, kAfterTrim);
  } else if (first > 0) {
    std::memmove(p, p + first, n - first);
    n -= first;
  }
  field.resize(n);
  if (codes_.half == 1) {
    for (std::string_view pattern : {"1/2", "1 / 2", "1/ 2", "1 /2"}) ReplaceHalf(field, pattern);
  }
}

void FilterFieldText(std::string& field, const FilterCodes& codes) {
  FieldFilter(codes).Apply(field);
}

}  // namespace tabrook
