#include "filters/field_filter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tabrook {

namespace {

// Replaces every occurrence of `pattern` in the n bytes at p by ".5", left
// to right in one pass; gives the new size. ".5" holds no byte of any
// pattern, so a replacement never makes a new occurrence: one pass leaves
// none, as searching again from the start would.
size_t ReplaceHalf(char* p, size_t n, std::string_view pattern) {
  constexpr std::string_view kHalf = ".5";
  const std::string_view text(p, n);
  const size_t found = text.find(pattern);
  if (found == std::string_view::npos) return n;
  size_t out = found;
  size_t in = found;
  while (in < n) {
    if (text.substr(in, pattern.size()) == pattern) {
      // out <= in, so the two bytes land on bytes already read.
      p[out++] = kHalf[0];
      p[out++] = kHalf[1];
      in += pattern.size();
    } else {
      p[out++] = p[in++];
    }
  }
  return out;
}

// Copies the n bytes at `from` to `to` (to <= from, or apart) but those
// that `kept` gives 0 for; gives how many are kept. No branch on the bytes,
// so that where the deleted ones fall costs nothing.
size_t CopyKept(const char* from, size_t n, char* to, const std::array<size_t, 256>& kept) {
  size_t count = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = from[i];
    to[count] = c;
    count += kept[static_cast<unsigned char>(c)];
  }
  return count;
}

}  // namespace

FieldFilter::FieldFilter(const FilterCodes& codes) : codes_(codes) {
  kept_.fill(1);
  bool before_trim[256] = {};
  auto erase = [&](char c, bool before) {
    kept_[static_cast<unsigned char>(c)] = 0;
    before_trim[static_cast<unsigned char>(c)] |= before;
    deletes_ = true;
  };
  if (codes.quotes == 1 || codes.quotes == 2) erase('"', true);
  if (codes.quotes == 2) erase(',', true);
  if (codes.spaces == 4) erase(' ', false);
  if (codes.periods == 1) erase('.', false);
  if (codes.hyphens == 1) erase('-', false);
  trim_right_ = codes.spaces == 2 || codes.spaces == 3;
  trim_left_ = codes.spaces == 1 || codes.spaces == 3;
  // The trimming comes after the quote filters, so it passes over the
  // quotes and commas they delete as over blanks.
  for (int c = 0; c < 256; ++c) trimmed_[size_t(c)] = c <= 32 || before_trim[c];
}

// The filters run in one pass, in the order the settings name them: the
// quote filters, then the trimming, then the blank, period and hyphen
// deletions. The ends the trimming cuts are the same whether the quotes go
// first or are passed over, and no deleted byte is a blank while a trim is
// on (deleting every blank is the other spaces choice), so deleting every
// marked byte between the ends in one copy gives what the steps give.
size_t FieldFilter::Filter(const char* from, size_t n, char* to) const {
  if (trim_right_)
    while (n > 0 && trimmed_[static_cast<unsigned char>(from[n - 1])]) --n;
  size_t first = 0;
  if (trim_left_)
    while (first < n && trimmed_[static_cast<unsigned char>(from[first])]) ++first;
  size_t kept = n - first;
  if (deletes_)
    kept = CopyKept(from + first, kept, to, kept_);
  else if (kept > 0 && to != from + first)
    std::memmove(to, from + first, kept);
  if (codes_.half == 1) {
    for (std::string_view pattern : {"1/2", "1 / 2", "1/ 2", "1 /2"})
      kept = ReplaceHalf(to, kept, pattern);
  }
  return kept;
}

void FieldFilter::Apply(std::string& field) const {
  field.resize(Filter(field.data(), field.size(), field.data()));
}

void FilterFieldText(std::string& field, const FilterCodes& codes) {
  FieldFilter(codes).Apply(field);
}

}  // namespace tabrook
