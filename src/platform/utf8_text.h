#pragma once
// UTF-8 as lists and file names hold it: decoding one character at a time,
// checking a text, the cells a character takes on the screen, and cutting a
// byte width before a character instead of through it. Pure code: no
// locale, no terminal.

#include <cstddef>
#include <string_view>

namespace tabrook {

// One character at the front of a text: its code point and its bytes. An
// invalid or unfinished sequence gives bytes 1 and valid false.
struct Utf8Char {
  char32_t code = 0;
  int bytes = 1;
  bool valid = false;
};
Utf8Char DecodeUtf8(std::string_view text);

// The bytes that may stand at place k (1-3) of a character with this lead.
struct Utf8ByteRange {
  unsigned char low = 0x80, high = 0xBF;
};
Utf8ByteRange Utf8ContinuationRange(unsigned char lead, int k);

// Whether the whole text is valid UTF-8 (no overlong forms, no surrogates).
bool ValidUtf8(std::string_view text);
// As ValidUtf8, except that a character cut by the end of the text counts
// as valid: the text is the head of a longer one.
bool ValidUtf8Head(std::string_view text);
// Whether any byte is above 127.
bool HasHighByte(std::string_view text);

// The screen cells a character takes: 2 for the wide characters of East
// Asian scripts, 1 for the rest (a combining mark gets a cell of its own).
int CellWidth(char32_t code);
// Whether the character is a combining mark, drawn over a stand-in base.
bool IsCombiningMark(char32_t code);

// The longest head of at most `width` bytes that ends on a character
// boundary; bytes that are not valid UTF-8 count as characters of one byte.
size_t Utf8CutLength(std::string_view text, size_t width);
// The bytes at the front that continue a character begun before the text
// (0-3): where its first whole character starts.
size_t Utf8StartOffset(std::string_view text);
// The cells the text takes on the screen (a byte that is not UTF-8: one).
size_t Utf8Cells(std::string_view text);
// The bytes of the longest start of the text that takes at most `cells`.
size_t Utf8HeadOfCells(std::string_view text, size_t cells);
// Where the longest end of the text that takes at most `cells` starts.
size_t Utf8TailOfCells(std::string_view text, size_t cells);
// The start of the character before byte `pos` (pos > 0).
size_t Utf8PreviousStart(std::string_view text, size_t pos);
// The byte after the character starting at `pos` (pos < size).
size_t Utf8NextStart(std::string_view text, size_t pos);

}  // namespace tabrook
