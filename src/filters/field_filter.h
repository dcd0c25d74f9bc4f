#pragma once
// The character filters of one field: quotes (and the commas they held),
// blanks, periods, hyphens and the fraction 1/2. A pure transform on bytes,
// used by the filter runs and their samples alike.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tabrook {

// The setting codes as the filter menus number their choices. Only the
// acting values below change anything; every other value (0 included) is off.
struct FilterCodes {
  int quotes = 3;   // 1 quotes only, 2 commas and quotes
  int spaces = 5;   // 1 left, 2 right, 3 both ends, 4 every blank
  int periods = 2;  // 1 strip
  int hyphens = 2;  // 1 strip
  int half = 2;     // 1 "1/2" (in its four spellings) becomes ".5"
};

// Applies the filters in their fixed order: quotes, trimming, blanks,
// periods, hyphens, halves. Bytes are only deleted or replaced by shorter
// text, in place, so no memory is taken.
void FilterFieldText(std::string& field, const FilterCodes& codes);

// The same with the codes worked out once into tables of the bytes each
// step deletes, for a run that filters many fields with the same codes.
class FieldFilter {
 public:
  explicit FieldFilter(const FilterCodes& codes);
  void Apply(std::string& field) const;
  // Writes the n bytes at `from` filtered to `to`, which is `from` itself or
  // n bytes that do not overlap them; gives how many it wrote. Takes no
  // memory, for a run that writes the fields straight into its record.
  size_t Filter(const char* from, size_t n, char* to) const;
  // The same for bytes with room around them, in steps of kPadding bytes:
  // up to kPadding bytes past from + n may be read, and up to kPadding past
  // the bytes it writes may be overwritten; `to` does not overlap `from`.
  static constexpr size_t kPadding = 16;
  size_t FilterPadded(const char* from, size_t n, char* to) const;
  // The fields, each with kPadding bytes of room after it, filtered and
  // joined by commas into `to`, which has that room after the bytes it
  // gets; gives how many it wrote.
  size_t FilterJoined(std::span<const std::string_view> fields, char* to) const;

 private:
  size_t Trim(const char* from, size_t& n) const;
  size_t ReplaceHalves(char* text, size_t n) const;

  FilterCodes codes_;
  bool trim_right_ = false, trim_left_ = false;
  bool deletes_ = false;                // whether kept_ holds a 0
  std::array<size_t, 256> kept_{};      // 0 for the bytes some filter deletes, else 1
  std::array<uint8_t, 256> trimmed_{};  // 1 for the bytes the trimming passes over
  // The bytes deleted, the first repeated to fill the five, each 16 times
  // over, for the copy that compares a chunk with each of them.
  alignas(16) std::array<std::array<char, 16>, 5> deleted_{};
};

}  // namespace tabrook
