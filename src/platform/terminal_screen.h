#pragma once
// Draws the 80x25 cell screen on the terminal through ncursesw: glyphs,
// colours, the cursor and the notice shown while the terminal is too small.
// Only cells that changed since the last drawing are handed to ncurses. A
// terminal one row short shows the screen without its title row, whose text
// goes to the window title meanwhile.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/terminal_look.h"
#include "platform/video_memory.h"
#include "platform/window_title.h"

namespace tabrook {

// A terminfo string of the terminal in use, or "" when it has none; its
// delay marks are left out, so that it can be written as it stands.
std::string TerminalCapability(const char* name);
// What leaves the full screen at the end: the normal screen back where the
// terminal has an alternate one, else a cleared screen, so that the shell's
// prompt does not land among the program's last screen.
std::string LeaveScreenBytes();
// What puts the cursor shape back on leaving ("" where shapes are not set).
std::string CursorShapeResetBytes();

class TerminalScreen {
 public:
  // Needs the screen library started; utf8: the locale's character set.
  explicit TerminalScreen(bool utf8);
  ~TerminalScreen();

  // Shows the cells (or the size notice) and the cursor on the terminal.
  // can_leave: the notice offers Ctrl-C to leave now (the program waits for
  // a key), else once the run going on has ended.
  void Draw(const ScreenBuffer& cells, int cursor_row, int cursor_col, CursorShape shape,
            bool can_leave);
  // Takes the terminal's new size (rows and columns from the system).
  void Resize(int rows, int cols);
  bool TooSmall() const;
  // Puts the cursor shape back before the screen is left.
  void ResetCursorShape();

  // The text of the title row (see WindowTitleBytes), shown as the window
  // title while the title row has no room.
  void SetWindowTitle(const std::string& text);
  // Whether the user's window title is replaced now, and what gives it back.
  bool WindowTitleTaken() const { return title_taken_; }
  std::string WindowTitleRestoreBytes() const { return title_.restore; }
  // Gives the user's window title back now (before a shell, at the end).
  void GiveWindowTitleBack();

 private:
  struct Glyph {
    wchar_t ch;
    unsigned long extra;  // A_ALTCHARSET for line drawing
  };
  struct Look {
    bool known = false;
    unsigned long attrs = 0;
    int pair = 0;
    bool blank = false;
  };

  void BuildGlyphs(bool utf8);
  const Look& LookOf(uint8_t attr);
  int PairFor(int fg, int bg);
  void ForgetPairs();
  // The screen rows left out at the top: 1 where the terminal is a row short.
  int HiddenRows() const;
  bool DrawCells(const ScreenBuffer& cells, bool all);
  // The text and extra attributes of a cell that holds a character.
  void CharacterText(const Cell& cell, wchar_t (&text)[3], unsigned long& extra) const;
  void DrawNotice(bool can_leave);
  void ShowCursor(int row, int col, CursorShape shape);
  void ShowWindowTitle(bool wanted);

  ColourDepth depth_;
  bool utf8_ = false;
  std::array<Glyph, 256> glyphs_{};
  std::array<Look, 256> looks_{};
  std::vector<int> pair_of_;  // terminal fg * 16 + bg -> colour pair, 0 = none yet
  int next_pair_ = 1;
  int max_pair_ = 0;
  bool pairs_exhausted_ = false;

  std::unique_ptr<ScreenBuffer> shown_;  // what the terminal shows
  bool repaint_ = true;
  bool notice_shown_ = false;
  bool notice_can_leave_ = false;
  int hidden_rows_ = 0;  // as last drawn

  WindowTitleControl title_;
  std::string title_text_;   // wanted, as bytes for the terminal
  std::string title_shown_;  // on the terminal while taken
  bool title_taken_ = false;

  std::string set_shape_;  // DECSCUSR with one parameter, when the terminal knows it
  CursorShape shown_shape_ = CursorShape::kHidden;
  bool shape_set_ = false;
  bool cursor_known_ = false;
};

}  // namespace tabrook
