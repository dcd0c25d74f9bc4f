#include "platform/terminal_screen.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#undef lines
#undef columns

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminfo_text.h"
#include "platform/utf8_text.h"

namespace tabrook {

namespace {
constexpr const char* kShapeReset = "\033[0 q";  // the user's own cursor shape

// A string of the terminal's description written at once. putp() writes
// through the C library's buffer, which a terminal does not flush before a
// newline, while the screen library writes its own output straight away.
void SendNow(const char* bytes) {
  putp(bytes);
  std::fflush(stdout);
}

// Bytes that hold text of the program's own (a window title): written as
// they are, never read for delay marks.
void SendBytesNow(const std::string& bytes) {
  std::fflush(stdout);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

// The notice of a terminal too small, broken into lines of the terminal's
// width where it is narrower than the notice.
std::vector<std::string> NoticeLines(const std::string& text, int cols) {
  std::vector<std::string> lines;
  size_t start = 0;
  const size_t width = cols > 0 ? size_t(cols) : 1;
  while (start < text.size()) {
    size_t end = start + width;
    if (end >= text.size()) {
      lines.push_back(text.substr(start));
      break;
    }
    const size_t blank = text.rfind(' ', end);
    if (blank != std::string::npos && blank > start) end = blank;
    lines.push_back(text.substr(start, end - start));
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  return lines;
}
}  // namespace

std::string TerminalCapability(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return "";
  return WithoutDelays(s);
}

std::string LeaveScreenBytes() {
  const std::string alternate_off = TerminalCapability("rmcup");
  return alternate_off.empty() ? TerminalCapability("clear") : alternate_off;
}

std::string CursorShapeResetBytes() {
  return TerminalCapability("Ss").empty() ? std::string() : std::string(kShapeReset);
}

TerminalScreen::TerminalScreen(bool utf8)
    : shown_(std::make_unique<ScreenBuffer>()),
      title_(WindowTitleControlFor(tigetflag(const_cast<char*>("XT")) > 0,
                                   TerminalCapability("tsl"), TerminalCapability("fsl"))) {
  depth_ = ColourDepth::kNone;
  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16)
      depth_ = ColourDepth::kSixteen;
    else if (COLORS >= 8)
      depth_ = ColourDepth::kEight;
  }
  max_pair_ = depth_ == ColourDepth::kNone ? 0 : COLOR_PAIRS - 1;
  pair_of_.assign(256, 0);
  utf8_ = utf8;
  BuildGlyphs(utf8);

  set_shape_ = TerminalCapability("Ss");
  leaveok(stdscr, TRUE);
  curs_set(0);
}

TerminalScreen::~TerminalScreen() = default;

void TerminalScreen::BuildGlyphs(bool utf8) {
  for (int b = 0; b < 256; ++b) {
    Glyph& g = glyphs_[size_t(b)];
    g.extra = 0;
    const char32_t code = Cp437ToUnicode(uint8_t(b));
    if (utf8 && wcwidth(wchar_t(code)) == 1) {
      g.ch = wchar_t(code);
      continue;
    }
    if (b >= 32 && b < 127) {
      g.ch = wchar_t(b);
      continue;
    }
    // The terminal's own line drawing where it has it, else plain ASCII.
    const char letter = LineDrawingLetter(uint8_t(b));
    const chtype acs = letter ? NCURSES_ACS(letter) : 0;
    if ((acs & A_CHARTEXT) != 0) {
      g.ch = wchar_t(acs & A_CHARTEXT);
      g.extra = acs & A_ATTRIBUTES;
    } else {
      g.ch = wchar_t(AsciiApproximation(uint8_t(b)));
    }
  }
}

int TerminalScreen::PairFor(int fg, int bg) {
  int& pair = pair_of_[size_t(fg * 16 + bg)];
  if (pair != 0) return pair;
  if (next_pair_ > max_pair_ || init_extended_pair(next_pair_, fg, bg) != OK) {
    pairs_exhausted_ = true;
    return -1;
  }
  pair = next_pair_++;
  return pair;
}

void TerminalScreen::ForgetPairs() {
  pair_of_.assign(256, 0);
  next_pair_ = 1;
  for (Look& l : looks_) l.known = false;
}

const TerminalScreen::Look& TerminalScreen::LookOf(uint8_t attr) {
  Look& look = looks_[attr];
  if (look.known) return look;
  CellLook cell = LookOfAttribute(attr, depth_);
  int pair = 0;
  if (depth_ != ColourDepth::kNone) {
    pair = PairFor(cell.fg, cell.bg);
    if (pair < 0) {  // no pair left: show it as a monochrome terminal would
      cell = LookOfAttribute(attr, ColourDepth::kNone);
      pair = 0;
    }
  }
  look.known = true;
  look.pair = pair;
  look.blank = cell.blank;
  look.attrs = (cell.bold ? A_BOLD : 0) | (cell.reverse ? A_REVERSE : 0);
  return look;
}

bool TerminalScreen::TooSmall() const {
  return LINES < kScreenRows - 1 || COLS < kScreenCols;
}

int TerminalScreen::HiddenRows() const {
  return LINES < kScreenRows ? 1 : 0;
}

void TerminalScreen::Resize(int rows, int cols) {
  if (rows > 0 && cols > 0) resize_term(rows, cols);
  clearok(curscr, TRUE);
  repaint_ = true;
}

void TerminalScreen::CharacterText(const Cell& cell, wchar_t (&text)[3],
                                   unsigned long& extra) const {
  text[1] = text[2] = L'\0';
  extra = 0;
  if (cell.code == kContinuationCell) {
    text[0] = utf8_ ? wchar_t(kContinuationMark) : L'.';
    extra = A_DIM;
    return;
  }
  const char32_t code = cell.code;
  if (!utf8_) {
    text[0] = L'?';
  } else if (IsCombiningMark(code)) {
    text[0] = L'\u25CC';  // the dotted circle carries a mark of its own
    text[1] = wchar_t(code);
  } else if (wcwidth(wchar_t(code)) == CellWidth(code)) {
    text[0] = wchar_t(code);
  } else {
    // The terminal would give it another width: a stand-in keeps the layout.
    text[0] = CellWidth(code) == 2 ? L'\uFF1F' : L'?';
  }
}

bool TerminalScreen::DrawCells(const ScreenBuffer& cells, bool all) {
  pairs_exhausted_ = false;
  cchar_t row_cells[kScreenCols];
  const int hidden = HiddenRows();
  for (int row = hidden; row < kScreenRows; ++row) {
    const Cell* from = &cells[size_t(row * kScreenCols)];
    Cell* shown = &(*shown_)[size_t(row * kScreenCols)];
    if (!all && std::memcmp(from, shown, sizeof(Cell) * kScreenCols) == 0) continue;
    bool characters = false;
    for (int col = 0; col < kScreenCols; ++col) {
      const Look& look = LookOf(from[col].attr);
      wchar_t text[3] = {L' ', L'\0', L'\0'};
      unsigned long extra = 0;
      if (from[col].code == kGlyphCell) {
        const Glyph& glyph = glyphs_[from[col].ch];
        text[0] = glyph.ch;
        extra = glyph.extra;
      } else {
        characters = true;
        if (from[col].code != kWideTailCell) CharacterText(from[col], text, extra);
      }
      if (look.blank) {
        text[0] = L' ';
        text[1] = L'\0';
        extra = 0;
      }
      int pair = look.pair;
      setcchar(&row_cells[col], text, attr_t(look.attrs | extra), short(pair), &pair);
    }
    if (!characters) {
      mvwadd_wchnstr(stdscr, row - hidden, 0, row_cells, kScreenCols);
    } else {
      // A wide character covers the cell after it: each cell is added on
      // its own so that the screen library keeps track of the halves.
      for (int col = 0; col < kScreenCols; ++col) {
        if (from[col].code == kWideTailCell && col > 0 && !LookOf(from[col - 1].attr).blank &&
            from[col - 1].code != kGlyphCell)
          continue;
        mvwadd_wch(stdscr, row - hidden, col, &row_cells[col]);
      }
    }
    std::memcpy(shown, from, sizeof(Cell) * kScreenCols);
  }
  return !pairs_exhausted_;
}

void TerminalScreen::DrawNotice(bool can_leave) {
  werase(stdscr);
  char text[160];
  std::snprintf(text, sizeof text, "Tabrook needs %dx%d, the terminal is %dx%d. %s", kScreenCols,
                kScreenRows - 1, COLS, LINES,
                can_leave ? "Ctrl-C leaves." : "Ctrl-C leaves after the run.");
  const std::vector<std::string> lines = NoticeLines(text, COLS);
  for (int i = 0; i < LINES && size_t(i) < lines.size(); ++i)
    mvwaddnstr(stdscr, i, 0, lines[size_t(i)].c_str(), COLS);
  leaveok(stdscr, TRUE);
  curs_set(0);
  cursor_known_ = false;
}

void TerminalScreen::ShowCursor(int row, int col, CursorShape shape) {
  if (shape == CursorShape::kHidden) {
    if (!cursor_known_ || shown_shape_ != shape) curs_set(0);
    leaveok(stdscr, TRUE);
  } else {
    if (!cursor_known_ || shown_shape_ != shape) {
      if (!set_shape_.empty()) {
        SendNow(tiparm(set_shape_.c_str(), shape == CursorShape::kBlock ? 2 : 4));
        shape_set_ = true;
        curs_set(1);
      } else {
        // Without cursor styles the "very visible" cursor is the block one.
        if (curs_set(shape == CursorShape::kBlock ? 2 : 1) == ERR) curs_set(1);
      }
    }
    leaveok(stdscr, FALSE);
    const int hidden = HiddenRows();
    if (row > hidden && row <= kScreenRows && col >= 1 && col <= kScreenCols)
      wmove(stdscr, row - 1 - hidden, col - 1);
  }
  shown_shape_ = shape;
  cursor_known_ = true;
}

void TerminalScreen::Draw(const ScreenBuffer& cells, int cursor_row, int cursor_col,
                          CursorShape shape, bool can_leave) {
  if (TooSmall()) {
    if (!notice_shown_ || repaint_ || notice_can_leave_ != can_leave) DrawNotice(can_leave);
    notice_shown_ = true;
    notice_can_leave_ = can_leave;
    repaint_ = true;  // the cells are drawn afresh once the size is right
  } else {
    const bool all = notice_shown_ || repaint_ || hidden_rows_ != HiddenRows();
    if (all) werase(stdscr);
    notice_shown_ = false;
    repaint_ = false;
    hidden_rows_ = HiddenRows();
    if (!DrawCells(cells, all)) {
      // More colour combinations than pairs: hand out the pairs afresh for
      // this screen only.
      ForgetPairs();
      DrawCells(cells, true);
    }
    ShowCursor(cursor_row, cursor_col, shape);
  }
  // Before the cells: whoever sees the new screen finds the title as well.
  ShowWindowTitle(!TooSmall() && HiddenRows() > 0);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalScreen::SetWindowTitle(const std::string& text) {
  title_text_ = WindowTitleBytes(text, utf8_);
}

void TerminalScreen::ShowWindowTitle(bool wanted) {
  if (!title_.usable()) return;
  if (!wanted) {
    GiveWindowTitleBack();
    return;
  }
  if (title_taken_ && title_shown_ == title_text_) return;
  SendBytesNow((title_taken_ ? "" : title_.save) + title_.start + title_text_ + title_.end);
  title_taken_ = true;
  title_shown_ = title_text_;
}

void TerminalScreen::GiveWindowTitleBack() {
  if (!title_taken_) return;
  SendBytesNow(title_.restore);
  title_taken_ = false;
}

void TerminalScreen::ResetCursorShape() {
  if (shape_set_) SendNow(kShapeReset);
  shape_set_ = false;
  cursor_known_ = false;
}

}  // namespace tabrook
