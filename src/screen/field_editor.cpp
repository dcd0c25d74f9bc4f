#include "screen/field_editor.h"

#include <algorithm>

#include "globals/globals.h"
#include "platform/console.h"
#include "platform/utf8_text.h"
#include "screen/help.h"
#include "screen/primitives.h"
#include "screen/text_form.h"

namespace tabrook {

namespace {

struct Switches {
  char pad = '_';
  bool exit_on_extended = false;
  bool beep_on_rejected = false;
  bool beep_at_end = false;
  bool fast_video = false;
  int start_position = 0;
  bool exit_when_full = false;
};
Switches switches;

constexpr char kCtrlA = 1, kCtrlC = 3, kCtrlD = 4, kCtrlE = 5, kCtrlF = 6, kCtrlG = 7, kCtrlQ = 17,
               kCtrlR = 18, kCtrlS = 19, kCtrlV = 22, kCtrlX = 24, kCtrlY = 25, kDelete = 127;
constexpr int kNoExit = 1000;  // not an exit code: editing goes on

bool IsBlank(char c) {
  return c == ' ';
}

int ClassOf(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return char_class::kLetters;
  if (c >= '0' && c <= '9') return char_class::kDigits;
  if (c == ' ') return char_class::kBlank;
  if (c >= 128) return char_class::kHigh;
  return char_class::kOthers;
}

// Waits without spinning for the next key, read straight from the keyboard:
// Alt-M here is an ordinary extended key, not the status screen.
std::string NextKey() {
  Console& console = TheConsole();
  for (;;) {
    std::string k = console.ReadKeyString();
    if (!k.empty()) return k;
    console.WaitForInput();
  }
}

// Typed characters come as UTF-8 while a field of UTF-8 text is edited.
class CharacterKeysOn {
 public:
  explicit CharacterKeysOn(bool on) : saved_(TheConsole().CharacterKeys()) {
    TheConsole().SetCharacterKeys(on);
  }
  ~CharacterKeysOn() { TheConsole().SetCharacterKeys(saved_); }
  CharacterKeysOn(const CharacterKeysOn&) = delete;
  CharacterKeysOn& operator=(const CharacterKeysOn&) = delete;

 private:
  bool saved_;
};

// One edit of one field: the buffer, the entry length n and the cursor p.
// In UTF-8 text the field's width and n stay bytes, while the cursor moves,
// deletes and types whole characters.
class FieldEdit {
 public:
  FieldEdit(std::string& buffer, int& length, int mask, int attr)
      : buf_(buffer), n_(length), mask_(mask), attr_(attr) {
    utf8_ = EditTextForm() == TextForm::kUtf8;
    width_ = int(buf_.size());
    n_ = std::clamp(n_, 0, width_);
    // The cursor never starts beyond the entry, so that every typed
    // character lands inside it.
    p_ = std::clamp(switches.start_position - 1, 0, n_);
    if (utf8_) p_ = int(Utf8CutLength(Entry(), size_t(p_)));
    draw_.reserve(width_);
  }

  // Acts on one key; gives an exit code or kNoExit.
  int Act(const std::string& k, bool prefixed) {
    if (IsExtendedKey(k)) return ActOnExtended(ScanCode(k));
    if (utf8_ && IsCharacterKey(k)) return Type(k);
    if (k.size() != 1) return Refuse();
    char c = k[0];
    // After Ctrl-Q a letter counts as its control key (Ctrl-Q S = Ctrl-Q Ctrl-S).
    if (prefixed && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) c = char(c & 31);
    if (prefixed) {
      if (c == kCtrlS) return Move(0);
      if (c == kCtrlD) return Move(n_);
      if (c == kCtrlY) return ClearToEnd();
    }
    switch (c) {
      case key::kEnter:
        return 13;
      case key::kEsc:
        return 27;
      case kCtrlS:
        return Move(Before(p_));
      case kCtrlD:
        return Move(After(p_));
      case kCtrlA:
        return Move(WordLeft());
      case kCtrlF:
        return Move(WordRight());
      case kCtrlG:
        return DeleteAt();
      case key::kBackspace:
      case kDelete:
        return Backspace();
      case kCtrlV:
        TheConsole().ToggleInsert();
        return kNoExit;
      case kCtrlX:
        return ActOnExtended(key::kDown);
      case kCtrlE:
        return ActOnExtended(key::kUp);
      case kCtrlR:
        return ActOnExtended(key::kPgUp);
      case kCtrlC:
        return ActOnExtended(key::kPgDn);
      default:
        break;
    }
    if (static_cast<unsigned char>(c) < 32) return Refuse();
    return Type(std::string(1, c));
  }

  void Draw(int row, int col) {
    int cursor_cells = p_;
    if (!utf8_) {
      draw_.assign(buf_, 0, size_t(n_));
      draw_.append(size_t(width_ - n_), switches.pad);
      PrintAt(draw_, row, col, attr_);
    } else {
      // The entry as characters, a pad for each free byte, blanks over the
      // cells that the characters' other bytes leave.
      const int cells = PrintTextAs(TextForm::kUtf8, Entry(), row, col, attr_);
      draw_.assign(size_t(width_ - n_), switches.pad);
      draw_.append(size_t(n_ - cells), ' ');
      PrintAt(draw_, row, col + cells, attr_);
      cursor_cells = int(Utf8Cells(Entry().substr(0, size_t(p_))));
    }
    const int cursor_col = std::min(col + cursor_cells, 80);
    TheConsole().SetCursor(row, cursor_col,
                           TheConsole().InsertOn() ? CursorShape::kBlock : CursorShape::kUnderline);
  }

  bool Full() const { return n_ == width_; }

  static int Refuse() {
    if (switches.beep_on_rejected) TheConsole().Bell();
    return kNoExit;
  }

 private:
  int ActOnExtended(int scan) {
    switch (scan) {
      case key::kLeft:
        return Move(Before(p_));
      case key::kRight:
        return Move(After(p_));
      case key::kHome:
        return Move(0);
      case key::kEnd:
        return Move(n_);
      case key::kCtrlLeft:
        return Move(WordLeft());
      case key::kCtrlRight:
        return Move(WordRight());
      case key::kDel:
        return DeleteAt();
      case key::kCtrlEnd:
        return ClearToEnd();
      case key::kIns:
        return kNoExit;  // the keyboard has toggled insert already
      default:
        if (switches.exit_on_extended) return -scan;
        return Refuse();
    }
  }

  int Move(int p) {
    p_ = p;
    return kNoExit;
  }

  std::string_view Entry() const { return std::string_view(buf_).substr(0, size_t(n_)); }
  // The start of the character before p, and of the one after it.
  int Before(int p) const {
    if (p <= 0) return 0;
    return utf8_ ? int(Utf8PreviousStart(Entry(), size_t(p))) : p - 1;
  }
  int After(int p) const {
    if (p >= n_) return n_;
    return utf8_ ? int(Utf8NextStart(Entry(), size_t(p))) : p + 1;
  }

  // A word starts at a non-blank character that follows a blank.
  bool WordStart(int i) const { return i > 0 && !IsBlank(buf_[i]) && IsBlank(buf_[i - 1]); }

  int WordLeft() const {
    for (int i = p_ - 1; i > 0; --i)
      if (WordStart(i)) return i;
    return 0;
  }

  int WordRight() const {
    for (int i = p_ + 1; i < n_; ++i)
      if (WordStart(i)) return i;
    return n_;
  }

  int DeleteAt() {
    if (p_ >= n_) return Refuse();
    const int bytes = After(p_) - p_;
    std::copy(buf_.begin() + p_ + bytes, buf_.begin() + n_, buf_.begin() + p_);
    std::fill(buf_.begin() + n_ - bytes, buf_.begin() + n_, ' ');
    n_ -= bytes;
    return kNoExit;
  }

  int Backspace() {
    if (p_ == 0) return Refuse();
    p_ = Before(p_);
    return DeleteAt();
  }

  int ClearToEnd() {
    std::fill(buf_.begin() + p_, buf_.begin() + n_, ' ');
    n_ = std::min(n_, p_);
    return kNoExit;
  }

  // Types one character: one byte, or the UTF-8 bytes of one character.
  int Type(const std::string& c) {
    const int bytes = int(c.size());
    if (p_ + bytes > width_) {
      if (switches.beep_at_end) TheConsole().Bell();
      return kNoExit;
    }
    if ((ClassOf(static_cast<unsigned char>(c[0])) & mask_) == 0) return Refuse();
    // Insert shifts the rest on; overtyping replaces the character under
    // the cursor, whose bytes may be fewer or more.
    const int replaced = TheConsole().InsertOn() ? 0 : After(p_) - p_;
    const int grown = bytes - replaced;
    if (n_ + grown > width_) return kNoExit;  // no room: refused silently
    if (grown > 0)
      std::copy_backward(buf_.begin() + p_ + replaced, buf_.begin() + n_,
                         buf_.begin() + n_ + grown);
    else if (grown < 0)
      std::copy(buf_.begin() + p_ + replaced, buf_.begin() + n_, buf_.begin() + p_ + bytes);
    if (grown < 0) std::fill(buf_.begin() + n_ + grown, buf_.begin() + n_, ' ');
    n_ += grown;
    std::copy(c.begin(), c.end(), buf_.begin() + p_);
    p_ += bytes;
    if (switches.exit_when_full && n_ == width_) return 0;
    return kNoExit;
  }

  std::string& buf_;
  int& n_;
  int mask_;
  int attr_;
  int width_ = 0;
  int p_ = 0;
  bool utf8_ = false;
  std::string draw_;
};

int EditLineUntil(std::string& text, int mask, const std::string& tag, bool ignore_extended) {
  EditOptions("_", true, false, false, FastVideo);
  int length = int(text.find_last_not_of(' ') + 1);  // npos + 1 is 0
  int code;
  for (;;) {
    code = EditField(text, length, mask, false, WindowText);
    if (code == -key::kF1) {
      ShowHelp(tag);
      continue;
    }
    if (code < 0 && ignore_extended) continue;
    break;
  }
  text.resize(size_t(length));
  return code;
}

}  // namespace

void EditOptions(std::string_view pad, bool exit_on_extended, bool beep_on_rejected,
                 bool beep_at_end, bool fast_video) {
  if (!pad.empty()) switches.pad = pad[0];
  switches.exit_on_extended = exit_on_extended;
  switches.beep_on_rejected = beep_on_rejected;
  switches.beep_at_end = beep_at_end;
  switches.fast_video = fast_video;
}

void EditStart(int start_position, bool exit_when_full) {
  switches.start_position = start_position;
  switches.exit_when_full = exit_when_full;
}

int EditField(std::string& buffer, int& length, int mask, bool must_fill, int attr) {
  if (buffer.empty()) return 0;
  const int row = CursorRow();
  const int col = CursorCol();
  FieldEdit edit(buffer, length, mask, attr);
  CharacterKeysOn character_keys(EditTextForm() == TextForm::kUtf8);
  bool prefixed = false;
  for (;;) {
    edit.Draw(row, col);
    const std::string k = NextKey();
    if (!prefixed && k.size() == 1 && k[0] == kCtrlQ) {
      prefixed = true;
      continue;
    }
    const int code = edit.Act(k, prefixed);
    prefixed = false;
    if (code == kNoExit) continue;
    // A full field ends by itself with 0 whatever must-fill says.
    if (must_fill && code != 0 && !edit.Full()) {
      FieldEdit::Refuse();
      continue;
    }
    edit.Draw(row, col);
    TheConsole().SetCursor(row, col, CursorShape::kHidden);
    return code;
  }
}

int EditLine(std::string& text, int mask, const std::string& tag) {
  return EditLineUntil(text, mask, tag, true);
}

int EditLineKeys(std::string& text, int mask, const std::string& tag) {
  return EditLineUntil(text, mask, tag, false);
}

}  // namespace tabrook
