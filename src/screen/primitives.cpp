/*
 * Draws by changing cells of the video memory or of a caller's ScreenBuffer, and reads keys,
 * pauses and beeps through the console. Byte text goes through WriteCells, UTF-8 text through
 * WriteUtf8, or through PrintBytesOfText where columns must stay byte positions. These three
 * finish with MendEdges, so a write that covers one half of a wide character blanks the other
 * half. The cursor position and the blink flag are kept here between calls, and drawing touches
 * neither. ReadKey takes Alt-M for itself; WaitKey repeats it until some other key comes.
 */
#include "screen/primitives.h"

#include <algorithm>
#include <cmath>

#include "platform/console.h"
#include "platform/utf8_text.h"
#include "screen/system_status.h"

namespace tabrook {

namespace {
constexpr double kMillisecondsPerTick = 1000.0 / 18.2;
bool blink_on = true;
int cursor_row = 1;
int cursor_col = 1;

// A wide character cut in two by a write beside it leaves a blank.
void MendEdges(ScreenBuffer& buffer, int first, int end) {
  // The cell before the write: a wide character there has lost its second half, unless the first
  // written cell is itself a tail.
  if (first > 0 && first < kScreenCells && buffer[size_t(first - 1)].code != kGlyphCell &&
      buffer[size_t(first)].code != kWideTailCell &&
      CellWidth(buffer[size_t(first - 1)].code) == 2 &&
      buffer[size_t(first - 1)].code < kWideTailCell)
    buffer[size_t(first - 1)] = Cell{' ', buffer[size_t(first - 1)].attr};
  // `end` is one past the last written cell; a tail found there has lost the first half it
  // belonged to.
  if (end >= 0 && end < kScreenCells && buffer[size_t(end)].code == kWideTailCell)
    buffer[size_t(end)] = Cell{' ', buffer[size_t(end)].attr};
}

void WriteCells(ScreenBuffer& buffer, std::string_view text, int row, int col, int attr) {
  // Cells before row 1 or after row 25 are never written.
  const int first = CellIndex(row, col);
  int index = first;
  for (char c : text) {
    if (index >= kScreenCells) break;
    // A start before the screen still advances the index, so the part of the text that does reach
    // row 1 lands in its right columns.
    if (index >= 0) buffer[index] = Cell{uint8_t(c), uint8_t(attr)};
    ++index;
  }
  MendEdges(buffer, std::max(first, 0), index);
}

// Whether a wide character at this cell would have its halves on two rows.
bool AtRowEnd(int index) {
  // Cell indexes count from 0: column 80 of row 1 is index 79, and 79 % 80 is 79.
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
    // Ends the whole text, not just this character: a wide one due at column 80 stops the output
    // there, even with rows left below.
    if (index + width > stop || (width == 2 && AtRowEnd(index))) break;  // does not fit
    if (index >= 0) buffer[size_t(index)] = Cell{lead, uint8_t(attr), c.code};
    if (width == 2 && index + 1 >= 0)
      buffer[size_t(index + 1)] = Cell{' ', uint8_t(attr), kWideTailCell};
    index += width;
  }
  MendEdges(buffer, std::max(first, 0), index);
  // Cells passed over before row 1 count too, so col plus the result is where following text would
  // go on.
  return index - first;
}

void FillAttr(ScreenBuffer& buffer, int top, int left, int bottom, int right, int attr) {
  // The bounds are clipped to the screen, so a rectangle reaching past an edge is allowed.
  // Characters stay as they are.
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

size_t PrintTextIn(std::string_view text, int row, int col, int cells, int attr) {
  return PrintTextInAs(ListTextForm(), text, row, col, cells, attr);
}

size_t PrintTextInAs(TextForm form, std::string_view text, int row, int col, int cells, int attr) {
  if (cells <= 0) return 0;
  size_t bytes = 0;
  int used = 0;
  if (form == TextForm::kBytes) {
    bytes = std::min(text.size(), size_t(cells));
    used = int(bytes);
  } else {
    // The characters that fit in the cells; the wide one that does not is
    // left for the blanks.
    for (int width = 0; bytes < text.size(); used += width) {
      const Utf8Char c = DecodeUtf8(text.substr(bytes));
      width = c.valid ? CellWidth(c.code) : 1;
      // With 5 cells and two letters followed by two wide characters of 3 bytes each, the widths
      // add up to 1, 2, 4; the next would make 6, so the loop stops with 5 bytes and one cell is
      // left for a blank.
      if (used + width > cells) break;
      bytes += size_t(c.bytes);
    }
  }
  // The blanks must start where the writer stopped, so its own cell count replaces the one worked
  // out above.
  used = PrintTextAs(form, text.substr(0, bytes), row, col, attr);
  if (used < cells) PrintRepeat(' ', cells - used, row, col + used, attr);
  return bytes;
}

void PrintBytesOfText(std::string_view text, size_t first, size_t width, int row, int col,
                      int attr) {
  if (first >= text.size()) return;
  const size_t end = std::min(text.size(), first + width);
  if (ListTextForm() == TextForm::kBytes) {
    PrintAt(text.substr(first, end - first), row, col, attr);
    return;
  }
  ScreenBuffer& screen = VideoMemory();
  const int start = CellIndex(row, col);
  auto put = [&](size_t i, char32_t code) {
    const int index = start + int(i - first);
    if (index >= 0 && index < kScreenCells)
      screen[size_t(index)] = Cell{uint8_t(text[i]), uint8_t(attr), code};
  };
  // Back to the start of a character begun left of the view.
  size_t i = Utf8CutLength(text, first);
  while (i < end) {
    const Utf8Char c = DecodeUtf8(text.substr(i));
    const size_t next = i + size_t(c.bytes);
    if (!c.valid || c.code < 0x80) {
      if (i >= first) put(i, kGlyphCell);
      i = next;
      continue;
    }
    const int index = start + int(i - first);
    // A wide character needs the cell of its second byte on the same row.
    const bool wide = CellWidth(c.code) == 2 && i >= first && i + 1 < end && !AtRowEnd(index);
    const bool narrow = CellWidth(c.code) == 1;
    // A wide character of 3 bytes fully in view gives the character, its tail and one continuation
    // mark; a narrow one of 2 bytes gives the character and one mark. A wide one without room for
    // its tail shows marks only, so columns still match bytes.
    for (size_t k = i; k < next && k < end; ++k) {
      if (k < first) continue;
      char32_t code = kContinuationCell;
      if (k == i && (wide || narrow)) code = c.code;
      if (k == i + 1 && wide) code = kWideTailCell;
      put(k, code);
    }
    i = next;
  }
  MendEdges(screen, std::max(start, 0), start + int(end - first));
}

void PrintRepeat(char ch, int count, int row, int col, int attr) {
  if (count > 0) PrintAt(std::string(count, ch), row, col, attr);
}

int MakeAttr(int fg, int bg) {
  // Bits 0-3 hold the foreground, 4-7 the background, and a foreground of 16 or more also sets bit
  // 7. MakeAttr(30, 1) is 16 + 14 + 128 = 158.
  return ((bg & 15) * 16) | (fg & 15) | ((fg & 16) ? 128 : 0);
}

void SplitAttr(int attr, int& fg, int& bg) {
  // Bit 7 is always given back as foreground + 16: 158 splits into 30 and 1. A background of 8-15
  // therefore returns changed, MakeAttr(7, 12) = 199 as 23 and 4, but MakeAttr of that pair is 199
  // again.
  fg = (attr & 15) + ((attr & 128) ? 16 : 0);
  bg = (attr / 16) & 7;
}

void SetBlink(bool on) {
  blink_on = on;
}

void SaveScreen(ScreenBuffer& buffer) {
  buffer = VideoMemory();
}

void RestoreScreen(const ScreenBuffer& buffer) {
  VideoMemory() = buffer;
}

// Cells are stored row by row. Nothing is clipped here, so the rectangle must lie within the
// screen.
void SaveRect(std::vector<Cell>& buffer, int top, int left, int bottom, int right) {
  buffer.clear();
  const ScreenBuffer& screen = VideoMemory();
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) buffer.push_back(screen[CellIndex(row, col)]);
}

// Needs the same rectangle as the SaveRect that filled the buffer, since the buffer holds no size;
// another width would shift the rows. A buffer that runs out leaves the remaining cells alone.
void RestoreRect(const std::vector<Cell>& buffer, int top, int left, int bottom, int right) {
  ScreenBuffer& screen = VideoMemory();
  size_t i = 0;
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right && i < buffer.size(); ++col)
      screen[CellIndex(row, col)] = buffer[i++];
}

void FillImage(ScreenBuffer& buffer, int attr) {
  buffer.fill(Cell{' ', uint8_t(attr)});
}

void WriteImage(ScreenBuffer& buffer, std::string_view text, int row, int col, int attr) {
  WriteCells(buffer, text, row, col, attr);
}

void FillImageRectAttr(ScreenBuffer& buffer, int top, int left, int bottom, int right, int attr) {
  FillAttr(buffer, top, left, bottom, right, attr);
}

void ReplaceAttr(ScreenBuffer& buffer, int old_attr, int new_attr) {
  // The whole attribute byte must match; a cell sharing only the foreground or background keeps
  // its own.
  for (Cell& cell : buffer)
    if (cell.attr == old_attr) cell.attr = uint8_t(new_attr);
}

void FlushKeys() {
  TheConsole().FlushInput();
}

std::string ReadKey() {
  std::string k = TheConsole().ReadKeyString();
  // The status screen reads the console directly, so this call cannot nest. The empty result makes
  // WaitKey go on waiting after the screen closes.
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
  // One tick is about 54.9 ms and the fraction is cut off: 2 ticks pause for 109 ms. Zero or
  // negative ticks return at once.
  if (ticks > 0) TheConsole().Pause(int(ticks * kMillisecondsPerTick));
}

void Tone(int /*hertz*/, int ticks) {
  // The bell has no pitch or length, so the pause alone stands for the tone's duration.
  TheConsole().Bell();
  WaitTicks(ticks);
}

void Buzz() {
  Tone(40, 2);
}

std::string SignedDecimal(long long value) {
  // Only zero and positive values need the blank; to_string writes the minus itself.
  std::string text = value < 0 ? "" : " ";
  text += std::to_string(value);
  return text;
}

int RoundHalfEven(double value) {
  // nearbyint follows the current rounding mode, which by default takes 2.5 to 2 and 3.5 to 4.
  return int(std::nearbyint(value));
}

int CentredColumn(int length) {
  // Length 50 gives 25 - 40 = -15, so column 15. Odd lengths fall on a half and go to the even
  // column: 5 gives 38, 7 gives 36.
  return std::abs(RoundHalfEven(length / 2.0 - 40));
}

void Locate(int row, int col) {
  cursor_row = row;
  cursor_col = col;
}

int CursorRow() {
  return cursor_row;
}

int CursorCol() {
  return cursor_col;
}

}  // namespace tabrook
