#pragma once
// A console for tests: keys come from a script, the screen is video memory
// open to assertions, bells and presentations are counted, nothing pauses.

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console.h"

namespace tabrook {

// Thrown when the program waits for a key and the script has none left, so
// that a test fails with the screen in its message instead of hanging.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptedConsole : public Console {
 public:
  ScriptedConsole();
  ~ScriptedConsole() override;

  // Queued keys are typed one at a time, each when the program waits for
  // input, as a user answers what is on the screen.

  // Queues one key string (a character, or ExtendedKey(scan)).
  ScriptedConsole& Press(const std::string& key);
  ScriptedConsole& Press(int scan) { return Press(ExtendedKey(scan)); }
  // Queues every character of the text as one key (a UTF-8 character of
  // several bytes as one key, as the terminal decodes it).
  ScriptedConsole& Type(const std::string& text);
  // Queues a key that is already typed ahead: waiting now, before any wait.
  ScriptedConsole& TypeAhead(const std::string& key);
  // Queues a key typed while the program is busy: it becomes waiting once
  // the keyboard has been looked at `polls` times, as during a run.
  ScriptedConsole& PressAfterPolls(int polls, const std::string& key);
  size_t KeysLeft() const { return keys_.size(); }

  int bells() const { return bells_; }
  int presents() const { return presents_; }
  int shells() const { return shells_; }
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  CursorShape cursor_shape() const { return cursor_shape_; }

  bool KeyWaiting() override;
  void FlushInput() override;
  void WaitForInput() override;
  void Present() override { ++presents_; }
  void PresentThrottled() override {}
  void SetCursor(int row, int col, CursorShape shape) override;
  void Bell() override { ++bells_; }
  void Pause(int) override {}
  void RunShell(const std::string&) override { ++shells_; }
  void SetWindowTitle(const std::string& text) override { window_title_ = text; }
  const std::string& window_title() const { return window_title_; }

 protected:
  std::string NextKey() override;

 private:
  static constexpr int kUntilWait = -1;
  struct PendingKey {
    std::string key;
    int hidden_polls;  // 0: waiting; kUntilWait: typed at the next wait
  };
  std::deque<PendingKey> keys_;
  int bells_ = 0;
  int presents_ = 0;
  int shells_ = 0;
  std::string window_title_;
  int cursor_row_ = 0;
  int cursor_col_ = 0;
  CursorShape cursor_shape_ = CursorShape::kHidden;
};

// The screen as 25 lines of UTF-8 text (code page 437 glyphs and the
// characters of cells that hold one), '\n' after each.
std::string ScreenText();
// One row (1-25) as UTF-8 text, or the columns from..to of it.
std::string RowText(int row, int from = 1, int to = 80);
// The attribute of one cell.
int AttrAt(int row, int col);
// The character byte of one cell.
int CharAt(int row, int col);

}  // namespace tabrook
