#pragma once
// The PC's text video memory: 25 rows of 80 cells, each a code page 437
// character byte and an attribute byte. Every screen primitive writes here;
// the console backends only present it. A cell may instead hold a character
// of any script (list text in UTF-8): then `code` names it.

#include <array>
#include <cstdint>

namespace tabrook {

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;
constexpr int kScreenCells = kScreenRows * kScreenCols;

// Values of Cell::code beside code points.
inline constexpr char32_t kGlyphCell = 0;  // the code page 437 glyph of `ch`
// The right half of the wide character in the cell before.
inline constexpr char32_t kWideTailCell = 0x110000;
// A byte that continues the character of a cell before: a dimmed mark.
inline constexpr char32_t kContinuationCell = 0x110001;

// How a continuation shows (a middle dot), dimmed.
inline constexpr char32_t kContinuationMark = 0x00B7;

struct Cell {
  uint8_t ch = ' ';  // with a character: its first byte
  uint8_t attr = 7;
  char32_t code = kGlyphCell;
  bool operator==(const Cell&) const = default;
};

using ScreenBuffer = std::array<Cell, kScreenCells>;

// Index of (row, col), both counted from 1 at the top left.
constexpr int CellIndex(int row, int col) {
  return (row - 1) * kScreenCols + (col - 1);
}

ScreenBuffer& VideoMemory();

}  // namespace tabrook
