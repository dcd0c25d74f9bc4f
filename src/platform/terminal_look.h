#pragma once
// How a cell of the PC screen looks on a terminal: the colours, bold and
// reverse for an attribute byte on terminals of 16, 8 or no colours, and
// stand-ins for glyphs a terminal cannot show. No terminal is touched here.

#include <cstdint>

namespace tabrook {

enum class ColourDepth { kNone, kEight, kSixteen };

struct CellLook {
  int fg = 7;  // terminal colour numbers (unused without colours)
  int bg = 0;
  bool bold = false;
  bool reverse = false;
  bool blank = false;  // foreground and background alike: the glyph is not seen
  bool operator==(const CellLook&) const = default;
};

// The terminal colour of a PC colour 0-15 (the PC's 1, blue, is the
// terminal's 4, and so on; 8-15 are the bright ones).
int TerminalColour(int pc_colour);

// Attribute bits 0-3 foreground, 4-6 background, bit 7 a bright background.
CellLook LookOfAttribute(uint8_t attr, ColourDepth depth);

// A printable ASCII stand-in for a code page 437 glyph.
char AsciiApproximation(uint8_t byte);
// The VT100 line-drawing letter ('q' for a horizontal line ...) that best
// shows a code page 437 glyph, or 0 when there is none.
char LineDrawingLetter(uint8_t byte);

}  // namespace tabrook
