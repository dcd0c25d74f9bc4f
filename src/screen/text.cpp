/*
 * Works on byte strings without any shared state. FieldPos and CountItems walk a delimited list
 * from its start on each call and treat empty items differently. The editing helpers change the
 * caller's string in place. SortStrings leaves the strings where they are and reorders only
 * positions, with CompareStrings deciding the order.
 */
#include "screen/text.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tabrook {

void FieldPos(std::string_view text, std::string_view delimiter, int n, int& start, int& length) {
  if (delimiter.empty()) {
    length = -1;
    return;
  }
  const char delim = delimiter[0];
  const int size = int(text.size());
  int item_start = 0;  // 0-based first byte of the current item
  for (int item = 1; item_start <= size; ++item) {
    size_t end = text.find(delim, size_t(item_start));
    const int item_end = end == std::string_view::npos ? size : int(end);
    // The empty item after a final delimiter counts as missing.
    if (item_start == size && item > 1) break;
    // In "a,,b," item 2 gives start 3 and length 0, while item 4 is missing and gives start 6 and
    // length 0; only the start tells them apart. An n below 1 never matches and counts as missing.
    if (item == n) {
      start = item_start + 1;
      length = item_end - item_start;
      return;
    }
    if (end == std::string_view::npos) break;
    item_start = item_end + 1;
  }
  start = size + 1;
  length = 0;
}

int CountItems(std::string_view text, std::string_view delimiter) {
  if (delimiter.empty()) return 0;
  const char delim = delimiter[0];
  int count = 0;
  size_t item_start = 0;
  // A final delimiter leaves item_start at the text's end, so "a,b," counts 2, as "a,b" does.
  while (item_start < text.size()) {
    size_t end = text.find(delim, item_start);
    if (end == item_start) break;  // an empty item ends the count
    ++count;
    if (end == std::string_view::npos) break;
    item_start = end + 1;
  }
  return count;
}

void ReplaceChar(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty() || to.empty()) return;
  std::replace(text.begin(), text.end(), from[0], to[0]);
}

void TrimBlanks(std::string& text, int mode) {
  // Without the unsigned cast, bytes 128-255 could be negative and would be trimmed as blanks.
  auto is_blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  if (mode == 2 || mode == 3) {
    auto last = std::find_if_not(text.rbegin(), text.rend(), is_blank);
    // base() points just past the last byte kept; for a text of blanks only it is the beginning,
    // so everything goes.
    text.erase(last.base(), text.end());
  }
  if (mode == 1 || mode == 3) {
    auto first = std::find_if_not(text.begin(), text.end(), is_blank);
    text.erase(text.begin(), first);
  }
}

void DeleteChars(std::string& text, std::string_view set) {
  if (set.empty()) return;
  std::erase_if(text, [set](char c) { return set.find(c) != std::string_view::npos; });
}

void DeleteRange(std::string& text, std::string_view low, std::string_view high) {
  if (low.empty() || high.empty()) return;
  const unsigned char lo = static_cast<unsigned char>(low[0]);
  const unsigned char hi = static_cast<unsigned char>(high[0]);
  // Codes are compared unsigned here, unlike in CompareStrings. A low above high removes nothing.
  std::erase_if(text, [lo, hi](char c) {
    const unsigned char code = static_cast<unsigned char>(c);
    return code >= lo && code <= hi;
  });
}

void UpperCase(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
}

int CompareStrings(std::string_view a, std::string_view b, bool exact) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    // As a signed value byte 0x84 is -124, so it comes before "A" (65). Changing the type would
    // reorder every list sorted with this.
    signed char ca = static_cast<signed char>(a[i]);
    signed char cb = static_cast<signed char>(b[i]);
    if (!exact) {
      if (ca >= 'a' && ca <= 'z') ca = static_cast<signed char>(ca - 'a' + 'A');
      if (cb >= 'a' && cb <= 'z') cb = static_cast<signed char>(cb - 'a' + 'A');
    }
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // Reached when the shared length is equal: "ab" against "ABC" without exact gives -1, the
  // shorter first.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void SortStrings(std::span<const std::string> strings, std::span<int> index, bool exact) {
  auto less = [&](int a, int b) { return CompareStrings(strings[a], strings[b], exact) < 0; };
  struct Range {
    int low, high;
  };
  // The smaller part is sorted first and the larger one waits on the stack,
  // so the stack never holds more than log2(count) ranges.
  std::vector<Range> pending;
  if (index.size() > 1) pending.push_back({0, int(index.size()) - 1});
  while (!pending.empty()) {
    auto [low, high] = pending.back();
    pending.pop_back();
    while (low < high) {
      const int mid = low + (high - low) / 2;
      // Median of three: order first, middle and last; the middle is the pivot.
      if (less(index[mid], index[low])) std::swap(index[mid], index[low]);
      if (less(index[high], index[low])) std::swap(index[high], index[low]);
      if (less(index[high], index[mid])) std::swap(index[high], index[mid]);
      if (high - low < 3) break;  // two or three entries are now in order
      // A copy of the position, not a place in `index`, so the swaps below cannot change the
      // pivot.
      const int pivot = index[mid];
      int i = low, j = high;
      // The scans need no bounds check: the ordering above leaves an entry not below the pivot at
      // high and one not above it at low, and each swap leaves such stops behind. Entries equal to
      // the pivot stop both scans.
      while (i <= j) {
        while (less(index[i], pivot)) ++i;
        while (less(pivot, index[j])) --j;
        if (i <= j) std::swap(index[i++], index[j--]);
      }
      // Now low..j holds nothing above the pivot and i..high nothing below it; an entry left
      // between them is already in place.
      if (j - low < high - i) {
        if (i < high) pending.push_back({i, high});
        high = j;
      } else {
        if (low < j) pending.push_back({low, j});
        low = i;
      }
    }
  }
}

}  // namespace tabrook
