#pragma once
// The PC's text video memory: 25 rows of 80 cells, each a code page 437
// character byte and an attribute byte. Every screen primitive writes here;
// the console backends only present it.

#include <array>
#include <cstdint>

namespace tabrook {

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;
constexpr int kScreenCells = kScreenRows * kScreenCols;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

using ScreenBuffer = std::array<Cell, kScreenCells>;

// Index of (row, col), both counted from 1 at the top left.
constexpr int CellIndex(int row, int col) { return (row - 1) * kScreenCols + (col - 1); }

ScreenBuffer& VideoMemory();

}  // namespace tabrook
