#pragma once
// Code page 437 glyphs as Unicode, for showing every byte of the cell screen.

#include <cstdint>
#include <string>

namespace tabrook {

// The Unicode code point of the CP437 glyph of a byte (0 shows as a blank).
char32_t Cp437ToUnicode(uint8_t byte);
// The UTF-8 text of that glyph.
std::string Cp437ToUtf8(uint8_t byte);
// The CP437 byte of a code point, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t code_point);
// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t code_point);

struct Cell;
// What a cell of video memory shows, in UTF-8: the glyph of its byte, or its
// character; "" for the right half of a wide character; the continuation
// mark "\u00B7" for a byte that continues a character.
std::string CellToUtf8(const Cell& cell);

}  // namespace tabrook
