#pragma once
// Screen, keyboard, time and sound primitives. Screen output writes cells of
// video memory directly: it never scrolls and never moves the text cursor.
// Rows and columns count from 1; attributes are PC attribute bytes.

#include <string>
#include <string_view>
#include <vector>

#include "platform/video_memory.h"
#include "screen/text_form.h"

namespace tabrook {

// Writes the text from (row, col) on; past column 80 it goes on with the next
// row. Nothing is written past row 25, column 80.
void PrintAt(std::string_view text, int row, int col, int attr);
// Writes list text as its form says (screen/text_form.h): bytes as PrintAt
// does; UTF-8 as one cell per character (two for a wide one), a byte that is
// not UTF-8 as its glyph. A text never takes more cells than it has bytes.
// Gives the cells written. Nothing is written past row 25, column 80.
int PrintText(std::string_view text, int row, int col, int attr);
int PrintTextAs(TextForm form, std::string_view text, int row, int col, int attr);
// As PrintText over exactly `cells` cells of one row: cut before a
// character that does not fit, blanks after the text. Gives the bytes of
// the text that were drawn.
size_t PrintTextIn(std::string_view text, int row, int col, int cells, int attr);
size_t PrintTextInAs(TextForm form, std::string_view text, int row, int col, int cells, int attr);
// Bytes first .. first+width-1 of list text (as far as the text goes) where
// each byte keeps its own cell, so that columns are byte positions: a
// character of several bytes is drawn in the cell of its first byte, its
// other bytes, also those of a character begun left of the view, show the
// continuation mark. Bytes form: PrintAt of those bytes.
void PrintBytesOfText(std::string_view text, size_t first, size_t width, int row, int col,
                      int attr);

// Writes `count` copies of a character, as PrintAt of that text.
void PrintRepeat(char ch, int count, int row, int col, int attr);

int MakeAttr(int fg, int bg);
void SplitAttr(int attr, int& fg, int& bg);
// Blinking off makes attribute bit 7 a bright background (the console always
// shows it so); the flag is kept for the ending.
void SetBlink(bool on);

void SaveScreen(ScreenBuffer& buffer);
void RestoreScreen(const ScreenBuffer& buffer);
void SaveRect(std::vector<Cell>& buffer, int top, int left, int bottom, int right);
void RestoreRect(const std::vector<Cell>& buffer, int top, int left, int bottom, int right);
void FillImage(ScreenBuffer& buffer, int attr);
void WriteImage(ScreenBuffer& buffer, std::string_view text, int row, int col, int attr);
void FillImageRectAttr(ScreenBuffer& buffer, int top, int left, int bottom, int right, int attr);
void ReplaceAttr(ScreenBuffer& buffer, int old_attr, int new_attr);

void FlushKeys();
// The next waiting key string, or "" (never waits). Alt-M shows the system
// status screen and gives "".
std::string ReadKey();
// Waits, without spinning, until ReadKey gives a key, and returns it.
std::string WaitKey();
void WaitTicks(int ticks);
// A tone of the given frequency and length in timer ticks: the bell here.
void Tone(int hertz, int ticks);
void Buzz();

// A signed decimal with a leading blank for the sign (" 12", "-3").
std::string SignedDecimal(long long value);
// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double value);
// The column from which a text of this length is centred on 80 columns.
int CentredColumn(int length);

// The text cursor position: where the next field editor places its field.
// Screen output never moves it; it starts at row 1, column 1.
void Locate(int row, int col);
int CursorRow();
int CursorCol();

}  // namespace tabrook
