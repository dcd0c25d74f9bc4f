/*
 * Stands in for the terminal by playing a queue of scripted keys, and reads the resulting screen
 * back from video memory. Each queued key carries a count that says when it may be seen: at 0 it
 * is ready, and a positive count is used up by calls of NextKey. WaitForInput makes the front key
 * ready whatever its count. Only the front key is ever examined, so keys come out in script order.
 */
#include "platform/scripted_console.h"

#include "platform/cp437.h"
#include "platform/text_locale.h"
#include "platform/utf8_text.h"
#include "platform/video_memory.h"

namespace tabrook {

ScriptedConsole::ScriptedConsole() {
  SetConsole(this);
}

ScriptedConsole::~ScriptedConsole() {
  SetConsole(nullptr);
  SetLocaleIsUtf8(false);  // a test that ran in a UTF-8 locale leaves none behind
}

ScriptedConsole& ScriptedConsole::Press(const std::string& key) {
  keys_.push_back({key, kUntilWait});
  return *this;
}

ScriptedConsole& ScriptedConsole::Type(const std::string& text) {
  // A character of several bytes is one key, as the terminal gives it.
  for (size_t i = 0; i < text.size();) {
    // The index moves on by the decoded length, so the loop relies on DecodeUtf8 reporting at
    // least one byte.
    const Utf8Char c = DecodeUtf8(std::string_view(text).substr(i));
    keys_.push_back({text.substr(i, size_t(c.bytes)), kUntilWait});
    i += size_t(c.bytes);
  }
  return *this;
}

ScriptedConsole& ScriptedConsole::TypeAhead(const std::string& key) {
  keys_.push_back({key, 0});
  return *this;
}

ScriptedConsole& ScriptedConsole::PressAfterPolls(int polls, const std::string& key) {
  keys_.push_back({key, polls});
  return *this;
}

bool ScriptedConsole::KeyWaiting() {
  return !keys_.empty() && keys_.front().hidden_polls == 0;
}

std::string ScriptedConsole::NextKey() {
  if (keys_.empty()) return "";
  PendingKey& front = keys_.front();
  if (front.hidden_polls != 0) {
    // With a count of 2, two calls return "" and the third returns the key; KeyWaiting looks
    // without counting down.
    if (front.hidden_polls > 0) --front.hidden_polls;
    return "";
  }
  std::string k = keys_.front().key;
  keys_.pop_front();
  return k;
}

// Stops at the first hidden key, so a ready key queued behind it survives the flush.
void ScriptedConsole::FlushInput() {
  // Only keys already "typed" are waiting; a key still hidden comes later.
  while (!keys_.empty() && keys_.front().hidden_polls == 0) keys_.pop_front();
}

void ScriptedConsole::WaitForInput() {
  ++presents_;
  // Throwing ends a script that ran short, where waiting would hang; the screen text shows how far
  // the program got.
  if (keys_.empty())
    throw ScriptExhausted("the program waits for a key but the script has none left; screen:\n" +
                          ScreenText());
  keys_.front().hidden_polls = 0;  // the user types the next key
}

void ScriptedConsole::SetCursor(int row, int col, CursorShape shape) {
  cursor_row_ = row;
  cursor_col_ = col;
  cursor_shape_ = shape;
}

std::string RowText(int row, int from, int to) {
  std::string out;
  const ScreenBuffer& screen = VideoMemory();
  // Both ends are included, so `from` equal to `to` gives one cell and a larger `from` gives "".
  for (int col = from; col <= to; ++col) out += CellToUtf8(screen[CellIndex(row, col)]);
  return out;
}

std::string ScreenText() {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) out += RowText(row) + "\n";
  return out;
}

int AttrAt(int row, int col) {
  return VideoMemory()[CellIndex(row, col)].attr;
}

int CharAt(int row, int col) {
  return VideoMemory()[CellIndex(row, col)].ch;
}

}  // namespace tabrook
