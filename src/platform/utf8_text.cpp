/*
 * Decodes UTF-8 one character at a time and builds validation, cell counting and cutting on that
 * one decoder. A wrong byte comes back as an invalid character of one byte, so a loop over the
 * text still moves forward. Decode also tells a character cut off by the end of the text from a
 * wrong one, a difference that only ValidUtf8Head lets count. Widths and combining marks are
 * looked up in range tables. Positions and lengths are in bytes, and no state is kept between
 * calls.
 */
#include "platform/utf8_text.h"

namespace tabrook {

namespace {

// Both ends are inclusive. The tables must stay sorted and free of overlaps, because InRanges
// searches them by halving.
struct Range {
  char32_t first, last;
};

// East Asian Wide and Fullwidth characters.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Also takes in 0x200B to 0x200F, the zero-width spaces, joiners and direction marks.
constexpr Range kCombining[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A},
    {0x064B, 0x065F}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x20D0, 0x20FF},
    {0x302A, 0x302F}, {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
};

template <size_t N>
bool InRanges(const Range (&ranges)[N], char32_t code) {
  size_t low = 0, high = N;
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (code < ranges[mid].first)
      high = mid;
    else if (code > ranges[mid].last)
      low = mid + 1;
    else
      return true;
  }
  return false;
}

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The length a lead byte announces (0 for a byte that leads nothing).
int LeadLength(unsigned char b) {
  if (b < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 would pass U+10FFFF, so
  // they fall through to 0.
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

// As DecodeUtf8; `cut` is set when the text ends inside a character whose
// bytes so far are right.
Utf8Char Decode(std::string_view text, bool& cut) {
  cut = false;
  const unsigned char b = static_cast<unsigned char>(text[0]);
  const int length = LeadLength(b);
  if (length == 1) return {b, 1, true};
  if (length == 0) return {b, 1, false};
  // Keeps the payload bits of the lead, four for a length of 3. E2 82 AC gives 0x2, then 0x82,
  // then 0x20AC.
  char32_t code = b & (0xFF >> (length + 1));
  for (int k = 1; k < length; ++k) {
    // Reached only when the bytes before were right: E2 82 at the end counts as cut, while E2 41
    // fails the range test below.
    if (size_t(k) >= text.size()) {
      cut = true;
      return {b, 1, false};
    }
    const unsigned char c = static_cast<unsigned char>(text[size_t(k)]);
    const Utf8ByteRange range = Utf8ContinuationRange(b, k);
    if (c < range.low || c > range.high) return {b, 1, false};
    code = (code << 6) | (c & 0x3F);
  }
  return {code, length, true};
}

bool Valid(std::string_view text, bool allow_cut_end) {
  size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    bool cut = false;
    const Utf8Char c = Decode(text.substr(i), cut);
    // A cut can only happen at the end of the text, so nothing is left to check after it.
    if (!c.valid) return allow_cut_end && cut;
    i += size_t(c.bytes);
  }
  return true;
}

}  // namespace

Utf8ByteRange Utf8ContinuationRange(unsigned char lead, int k) {
  Utf8ByteRange range;
  if (k == 1) {  // no overlong forms, no surrogates, nothing past U+10FFFF
    if (lead == 0xE0) range.low = 0xA0;
    if (lead == 0xED) range.high = 0x9F;
    if (lead == 0xF0) range.low = 0x90;
    if (lead == 0xF4) range.high = 0x8F;
  }
  return range;
}

Utf8Char DecodeUtf8(std::string_view text) {
  // Zero bytes means no progress, so loops must test for the end before decoding.
  if (text.empty()) return {0, 0, false};
  bool cut = false;
  return Decode(text, cut);
}

bool ValidUtf8(std::string_view text) {
  return Valid(text, false);
}

bool ValidUtf8Head(std::string_view text) {
  return Valid(text, true);
}

bool HasHighByte(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > 127) return true;
  return false;
}

int CellWidth(char32_t code) {
  return code >= 0x1100 && InRanges(kWide, code) ? 2 : 1;
}

bool IsCombiningMark(char32_t code) {
  return code >= 0x0300 && InRanges(kCombining, code);
}

size_t Utf8CutLength(std::string_view text, size_t width) {
  if (width >= text.size()) return text.size();
  // Back over the continuation bytes of the character that the width cuts.
  size_t cut = width;
  while (cut > 0 && IsContinuation(static_cast<unsigned char>(text[cut]))) --cut;
  // The byte at width starts a character or is ASCII, so the cut already falls on a boundary.
  if (cut == width) return width;
  const Utf8Char c = DecodeUtf8(text.substr(cut));
  // For "a" followed by E2 82 AC and width 2, cut goes back to 1; 1 + 3 passes 2, so the result is
  // 1. Stray continuation bytes belong to no such character and leave width as it is.
  return c.valid && cut + size_t(c.bytes) > width ? cut : width;
}

namespace {
int CellsOfCharacter(const Utf8Char& c) {
  return c.valid ? CellWidth(c.code) : 1;
}
}  // namespace

size_t Utf8Cells(std::string_view text) {
  size_t cells = 0;
  for (size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(text.substr(i));
    cells += size_t(CellsOfCharacter(c));
    i += size_t(c.bytes);
  }
  return cells;
}

size_t Utf8HeadOfCells(std::string_view text, size_t cells) {
  size_t i = 0, used = 0;
  while (i < text.size()) {
    const Utf8Char c = DecodeUtf8(text.substr(i));
    // A wide character is not split: with 3 cells and two wide characters, only the first is taken
    // and one cell stays free.
    if (used + size_t(CellsOfCharacter(c)) > cells) break;
    used += size_t(CellsOfCharacter(c));
    i += size_t(c.bytes);
  }
  return i;
}

size_t Utf8TailOfCells(std::string_view text, size_t cells) {
  size_t start = text.size(), used = 0;
  while (start > 0) {
    const size_t before = Utf8PreviousStart(text, start);
    // The slice ends at start, so the decoder sees just the one character being measured.
    const size_t width = size_t(CellsOfCharacter(DecodeUtf8(text.substr(before, start - before))));
    if (used + width > cells) break;
    used += width;
    start = before;
  }
  return start;
}

size_t Utf8StartOffset(std::string_view text) {
  size_t i = 0;
  while (i < 3 && i < text.size() && IsContinuation(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

size_t Utf8PreviousStart(std::string_view text, size_t pos) {
  size_t start = pos - 1;
  // A character has at most four bytes, so its lead is no further back than pos - 4.
  const size_t limit = pos >= 4 ? pos - 4 : 0;
  while (start > limit && IsContinuation(static_cast<unsigned char>(text[start]))) --start;
  const Utf8Char c = DecodeUtf8(text.substr(start));
  // The character found must end exactly at pos. After C3 A9, pos 2 gives 0; with another A9
  // behind it, pos 3 gives 2, as that byte stands alone.
  return c.valid && start + size_t(c.bytes) == pos ? start : pos - 1;
}

size_t Utf8NextStart(std::string_view text, size_t pos) {
  return pos + size_t(DecodeUtf8(text.substr(pos)).bytes);
}

}  // namespace tabrook
