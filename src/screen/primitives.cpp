#include "screen/primitives.h"

#include <algorithm>
#include <cmath>

#include "control/system_status.h"
#include "platform/console.h"
#include "platform/utf8_text.h"

namespace tabrook {

namespace {
constexpr double kMillisecondsPerTick = 1000.0 / 18.2;
bool blink_on = true;
int cursor_row = 1;
int cursor_col = 1;

// A wide character cut in two by a write beside it leaves a blank.
void MendEdges(ScreenBuffer& buffer, int first, int end) {
  if (first > 0 && first < kScreenCells && buffer[size_t(first - 1)].code != kGlyphCell &&
      buffer[size_t(first)].code != kWideTailCell &&
      CellWidth(buffer[size_t(first - 1)].code) == 2 &&
      buffer[size_t(first - 1)].code < kWideTailCell)
    buffer[size_t(first - 1)] = Cell{' ', buffer[size_t(first - 1)].attr};
  if (end >= 0 && end < kScreenCells && buffer[size_t(end)].code == kWideTailCell)
    buffer[size_t(end)] = Cell{' ', buffer[size_t(end)].attr};
}

void WriteCells(ScreenBuffer& buffer, std::string_view text, int row, int col, int attr) {
  // Cells before row 1 or after row 25 are never written.
  const int first = CellIndex(row, col);
  int index = first;
  for (char c : text) {
    if (index >= kScreenCells) break;
    if (index >= 0) buffer[index] = Cell{uint8_t(c), uint8_t(attr)};
    ++index;
  }
  MendEdges(buffer, std::max(first, 0), index);
}

// Whether a wide character at this cell would have its halves on two rows.
bool AtRowEnd(int index) {
  return index % kScreenCols == kScreenCols - 1;
}

// Writes UTF-8 text as characters into at most `limit` cells (up to the
// screen's end with limit -1); gives the cells written.
int WriteUtf8(ScreenBuffer& buffer, std::string_view text, int row, int col, int attr, int limit) {
  const int first = CellIndex(row, col);
  const int stop = limit < 0 ? kScreenCells : std::min(kScreenCells, first + limit);
  int index = first;
  for (size_t i = 0; i < text.size() && index < stop;) {
    const Utf8Char c = DecodeUtf8(text.substr(i));
    const uint8_t lead = uint8_t(text[i]);
    i += size_t(c.bytes);
    if (!c.valid || c.code < 0x80) {  // ASCII and stray bytes keep their glyph
      if (index >= 0) buffer[size_t(index)] = Cell{lead, uint8_t(attr)};
      ++index;
      continue;
    }
    const int width = CellWidth(c.code);
    if (index + width > stop || (width == 2 && AtRowEnd(index))) break;  // does not fit
    if (index >= 0) buffer[size_t(index)] = Cell{lead, uint8_t(attr), c.code};
    if (width == 2 && index + 1 >= 0)
      buffer[size_t(index + 1)] = Cell{' ', uint8_t(attr), kWideTailCell};
    index += width;
  }
  MendEdges(buffer, std::max(first, 0), index);
  return index - first;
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

int PrintText(std::string_view text, int row, int col, int attr) {
  return PrintTextAs(ListTextForm(), text, row, col, attr);
}

int PrintTextAs(TextForm form, std::string_view text, int row, int col, int attr) {
  if (form == TextForm::kBytes) {
    PrintAt(text, row, col, attr);
    return int(text.size());
  }
  return WriteUtf8(VideoMemory(), text, row, col, attr, -1);
}

void PrintTextIn(std::string_view text, int row, int col, int cells, int attr) {
  PrintTextInAs(ListTextForm(), text, row, col, cells, attr);
}

void PrintTextInAs(TextForm form, std::string_view text, int row, int col, int cells, int attr) {
  if (cells <= 0) return;
  int used = 0;
  if (form == TextForm::kBytes) {
    used = int(std::min(text.size(), size_t(cells)));
    PrintAt(text.substr(0, size_t(used)), row, col, attr);
  } else {
    used = WriteUtf8(VideoMemory(), text, row, col, attr, cells);
  }
  if (used < cells) PrintRepeat(' ', cells - used, row, col + used, attr);
}

void PrintBytesOfText(std::string_view text, int row, int col, int attr) {
  if (ListTextForm() == TextForm::kBytes) {
    PrintAt(text, row, col, attr);
    return;
  }
  ScreenBuffer& screen = VideoMemory();
  const int first = CellIndex(row, col);
  int index = first;
  for (size_t i = 0; i < text.size() && index < kScreenCells;) {
    const Utf8Char c = DecodeUtf8(text.substr(i));
    const uint8_t lead = uint8_t(text[i]);
    const bool character = c.valid && c.code >= 0x80;
    char32_t code = character ? c.code : kGlyphCell;
    if (character && CellWidth(code) == 2 && AtRowEnd(index)) code = kContinuationCell;
    if (index >= 0) screen[size_t(index)] = Cell{lead, uint8_t(attr), code};
    ++index;
    for (int k = 1; k < c.bytes && index < kScreenCells; ++k, ++index) {
      // A wide character covers the cell of its second byte.
      const bool wide = code != kContinuationCell && CellWidth(code) == 2;
      const char32_t mark = k == 1 && wide ? kWideTailCell : kContinuationCell;
      if (index >= 0)
        screen[size_t(index)] = Cell{uint8_t(text[i + size_t(k)]), uint8_t(attr), mark};
    }
    i += size_t(c.bytes);
  }
  MendEdges(screen, std::max(first, 0), index);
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
