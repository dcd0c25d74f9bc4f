#include "screen/primitives.h"

#include <algorithm>
#include <cmath>

#include "control/system_status.h"
#include "platform/console.h"

namespace tabrook {

namespace {
constexpr double kMillisecondsPerTick = 1000.0 / 18.2;
bool blink_on = true;
int cursor_row = 1;
int cursor_col = 1;

void WriteCells(ScreenBuffer& buffer, std::string_view text, int row, int col, int attr) {
  // Cells before row 1 or after row 25 are never written.
  int index = CellIndex(row, col);
  for (char c : text) {
    if (index >= kScreenCells) break;
    if (index >= 0) buffer[index] = Cell{uint8_t(c), uint8_t(attr)};
    ++index;
  }
}

void FillAttr(ScreenBuffer& buffer, int top, int left, int bottom, int right, int attr) {
  for (int row = std::max(top, 1); row <= std::min(bottom, kScreenRows); ++row)
    for (int col = std::max(left, 1); col <= std::min(right, kScreenCols); ++col)
      buffer[CellIndex(row, col)].attr = uint8_t(attr);
}
}  // namespace

void PrintAt(std::string_view text, int row, int col, int attr) {
  WriteCells(VideoMemory(), text, row, col, attr);
}

void PrintRepeat(char ch, int count, int row, int col, int attr) {
  if (count > 0) PrintAt(std::string(count, ch), row, col, attr);
}

int MakeAttr(int fg, int bg) { return ((bg & 15) * 16) | (fg & 15) | ((fg & 16) ? 128 : 0); }

void SplitAttr(int attr, int& fg, int& bg) {
  fg = (attr & 15) + ((attr & 128) ? 16 : 0);
  bg = (attr / 16) & 7;
}

void SetBlink(bool on) { blink_on = on; }

void FillRectAttr(int top, int left, int bottom, int right, int attr) {
  FillAttr(VideoMemory(), top, left, bottom, right, attr);
}

void SaveScreen(ScreenBuffer& buffer) { buffer = VideoMemory(); }

void RestoreScreen(const ScreenBuffer& buffer) { VideoMemory() = buffer; }

void SaveRect(std::vector<Cell>& buffer, int top, int left, int bottom, int right) {
  buffer.clear();
  const ScreenBuffer& screen = VideoMemory();
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) buffer.push_back(screen[CellIndex(row, col)]);
}

void RestoreRect(const std::vector<Cell>& buffer, int top, int left, int bottom, int right) {
  ScreenBuffer& screen = VideoMemory();
  size_t i = 0;
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right && i < buffer.size(); ++col)
      screen[CellIndex(row, col)] = buffer[i++];
}

void FillImage(ScreenBuffer& buffer, int attr) { buffer.fill(Cell{' ', uint8_t(attr)}); }

void WriteImage(ScreenBuffer& buffer, std::string_view text, int row, int col, int attr) {
  WriteCells(buffer, text, row, col, attr);
}

void FillImageRectAttr(ScreenBuffer& buffer, int top, int left, int bottom, int right, int attr) {
  FillAttr(buffer, top, left, bottom, right, attr);
}

void ReplaceAttr(ScreenBuffer& buffer, int old_attr, int new_attr) {
  for (Cell& cell : buffer)
    if (cell.attr == old_attr) cell.attr = uint8_t(new_attr);
}

void FlushKeys() { TheConsole().FlushInput(); }

std::string ReadKey() {
  std::string k = TheConsole().ReadKeyString();
  if (ScanCode(k) == key::kAltM) {
    ShowSystemStatus(0, 7);
    return "";
  }
  return k;
}

std::string WaitKey() {
  for (;;) {
    std::string k = ReadKey();
    if (!k.empty()) return k;
    TheConsole().WaitForInput();
  }
}

void WaitTicks(int ticks) {
  if (ticks > 0) TheConsole().Pause(int(ticks * kMillisecondsPerTick));
}

void Tone(int /*hertz*/, int ticks) {
  TheConsole().Bell();
  WaitTicks(ticks);
}

void Buzz() { Tone(40, 2); }

std::string SignedDecimal(long long value) {
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

int RoundHalfEven(double value) { return int(std::nearbyint(value)); }

int CentredColumn(int length) { return std::abs(RoundHalfEven(length / 2.0 - 40)); }

void Locate(int row, int col) {
  cursor_row = row;
  cursor_col = col;
}

int CursorRow() { return cursor_row; }

int CursorCol() { return cursor_col; }

}  // namespace tabrook
