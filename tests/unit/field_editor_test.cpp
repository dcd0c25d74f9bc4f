/*
 * Drives the one-line field editor with queued keys and checks the text, cursor, screen row and
 * bell count that they leave. The keys are queued before the editor is called, so a script either
 * ends in a key that leaves the field or runs out on purpose to show the field mid-edit. EditLine
 * and EditLineKeys take blank-filled text whose length is the field width and give back the
 * trimmed entry, while EditField takes the buffer and the entry length apart. Options and start
 * position are set ahead of the call, and the insert state carries over from one edit to the next.
 */
#include "screen/field_editor.h"

#include <string>
#include <vector>

#include "screen/primitives.h"
#include "test_support.h"

namespace tabrook {
namespace {

// Rows and columns count from 1, so a field of w cells fills columns kCol to kCol + w - 1.
constexpr int kRow = 5, kCol = 10;
// A prefix key: the key after it picks the action, so ctrl-q y clears to the end where ctrl-y
// alone does nothing.
const std::string kCtrlQ = "\x11";

class FieldEditorTest : public ScreenTest {
 protected:
  FieldEditorTest() {
    // The third argument turns on the beep for rejected keys and the fourth the beep at the end of
    // the field; BeepsOnlyWhenAsked uses each alone.
    EditOptions("_", false, false, false, false);
    EditStart(0, false);
    // The field is drawn from here. MovementKeys measures each case from kCol without locating
    // again, so an edit must leave this position alone even when the script cuts it short.
    Locate(kRow, kCol);
  }
  // Runs EditLine on `text` with the queued keys; gives the exit code.
  int Line(std::string& text, int mask = char_class::kAll) { return EditLine(text, mask, "TAG"); }
  // The same edit, but an extended key ends it and comes back as minus its scan code; through Line
  // the edit starts again at the front instead.
  int LineKeys(std::string& text, int mask = char_class::kAll) {
    return EditLineKeys(text, mask, "TAG");
  }
  // Edits until the script runs out, so the field can be looked at mid-edit.
  void LineUntilScriptEnds(std::string& text) {
    // The exception skips the normal exit, so the cursor keeps its editing shape and `text` keeps
    // its full width, trailing blanks included.
    EXPECT_THROW(EditLine(text, char_class::kAll, "TAG"), ScriptExhausted);
  }
};

TEST_F(FieldEditorTest, BlankTextShowsPadAndGivesEmptyEntry) {
  // The string's length sets the width: 29 pads fill columns 10 to 38, and column 39 must stay
  // untouched.
  std::string text(29, ' ');
  console.Press("\r");
  EXPECT_EQ(Line(text), 13);
  EXPECT_EQ(text, "");
  EXPECT_EQ(RowText(kRow, kCol, kCol + 28), std::string(29, '_'));
  EXPECT_EQ(CharAt(kRow, kCol + 29), ' ');
  EXPECT_EQ(AttrAt(kRow, kCol), WindowText);
  EXPECT_EQ(console.cursor_shape(), CursorShape::kHidden);
}

TEST_F(FieldEditorTest, InsertTypingAtTheFrontPushesTheEntryRight) {
  std::string text = "abc     ";
  // With insert on, x takes offset 0, "abc" moves to offsets 1 to 3 and the cursor follows to
  // offset 1. The block shape marks insert, the underline overwrite.
  console.Press(key::kIns).Type("x");
  LineUntilScriptEnds(text);
  EXPECT_EQ(RowText(kRow, kCol, kCol + 7), "xabc____");
  EXPECT_EQ(console.cursor_col(), kCol + 1);
  EXPECT_EQ(console.cursor_row(), kRow);
  EXPECT_EQ(console.cursor_shape(), CursorShape::kBlock);

  text = "abc     ";
  console.Press("\r");
  EXPECT_EQ(Line(text), 13);  // insert stays on: it is the keyboard's
  EXPECT_EQ(text, "abc");
  text = "abc     ";
  // No Ins is pressed here: overwrite would give "xbc", so "xabc" shows that insert outlived two
  // calls.
  console.Type("x\r");
  Line(text);
  EXPECT_EQ(text, "xabc");
}

TEST_F(FieldEditorTest, FullFieldRefusesInsertButOverwriteReplaces) {
  // All four places are taken, so an insert has nowhere to push "d" and the key is dropped.
  // Overwriting needs no extra room, so the same x then gives "xbcd".
  std::string text = "abcd";
  console.Press(key::kIns).Type("x\r");
  Line(text);
  EXPECT_EQ(text, "abcd");
  console.Press(key::kIns).Type("x\r");  // insert off again
  Line(text);
  EXPECT_EQ(text, "xbcd");
  EXPECT_EQ(console.bells(), 0);
  // Ctrl-V toggles the same insert state.
  text = "ab  ";
  // A hex escape takes in each hex digit that follows it; y is not one, so this is ctrl-V and then
  // a plain y.
  console.Type("\x16y\r");
  Line(text);
  EXPECT_EQ(text, "yab");
  EXPECT_TRUE(console.InsertOn());
}

TEST_F(FieldEditorTest, RightStopsOnePlaceAfterTheEntry) {
  std::string text = "ab    ";
  // The entry has two characters, so the cursor stops at offset 2 and the other three presses do
  // nothing. A character typed there joins the entry without a gap.
  for (int i = 0; i < 5; ++i) console.Press(key::kRight);
  LineUntilScriptEnds(text);
  EXPECT_EQ(console.cursor_col(), kCol + 2);
  text = "ab    ";
  for (int i = 0; i < 5; ++i) console.Press(key::kRight);
  console.Type("z\r");
  Line(text);
  EXPECT_EQ(text, "abz");
}

TEST_F(FieldEditorTest, DeletingKeys) {
  struct Case {
    const char* name;
    std::string keys;  // key strings joined; extended keys as NUL + scan
    const char* expected;
  };
  const std::string del = ExtendedKey(key::kDel), end = ExtendedKey(key::kEnd),
                    right = ExtendedKey(key::kRight), ctrl_end = ExtendedKey(key::kCtrlEnd);
  // The cursor starts on "a". Two rights put it on "c": backspace there removes "b", and ctrl-end
  // keeps the two characters before it, "ab".
  const Case cases[] = {
      {"backspace at the first position", "\b", "abc de"},
      {"del at the end of the entry", end + del, "abc de"},
      {"backspace in the middle", right + right + "\b", "ac de"},
      {"chr 127 is backspace", right + "\x7f", "bc de"},
      {"del under the cursor", del, "bc de"},
      {"ctrl-g is del", right + "\x07", "ac de"},
      {"ctrl-end clears to the end", right + right + ctrl_end, "ab"},
      {"ctrl-q y clears to the end", right + kCtrlQ + "y", "a"},
      {"ctrl-y alone is refused", "\x19", "abc de"},
  };
  for (const Case& c : cases) {
    std::string text = "abc de  ";
    for (size_t i = 0; i < c.keys.size(); ++i) {
      // NUL and the scan code after it are one key, so both bytes go into one Press and the extra
      // step passes over the second.
      if (c.keys[i] == '\0') {
        console.Press(c.keys.substr(i, 2));
        ++i;
      } else {
        console.Press(c.keys.substr(i, 1));
      }
    }
    console.Press("\r");
    EXPECT_EQ(Line(text), 13) << c.name;
    EXPECT_EQ(text, c.expected) << c.name;
  }
  EXPECT_EQ(console.bells(), 0);
}

TEST_F(FieldEditorTest, EditLineIgnoresOtherExtendedKeysAndRestartsAtTheFront) {
  std::string text = "abc  ";
  // End goes to offset 3, but F5 restarts at 0, so x replaces "a"; after End and Up, y replaces
  // that x. Without the restarts the entry would be "abcxy".
  console.Press(key::kEnd).Press(key::kF5).Type("x").Press(key::kEnd).Press(key::kUp).Type("y\r");
  EXPECT_EQ(Line(text), 13);
  EXPECT_EQ(text, "ybc");  // overwrite: each restart put the cursor on "a"
}

TEST_F(FieldEditorTest, EditLineKeysEndsOnExtendedKeysKeepingTheEntry) {
  std::string text = "     ";
  console.Type("ab").Press(key::kF5);
  EXPECT_EQ(LineKeys(text), -63);
  EXPECT_EQ(text, "ab");
  // F1 opens the help (closed here by Esc) and editing goes on over the
  // screen as it was.
  const std::string field_only = ScreenText();
  text = "ab   ";
  // The first Esc closes the help, the second leaves the field with code 27.
  console.Press(key::kF1).Press("\x1b").Press("\x1b");
  EXPECT_EQ(LineKeys(text), 27);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(ScreenText(), field_only);
  console.Press(key::kF1);
  LineUntilScriptEnds(text);  // the script ends while the help is shown
  EXPECT_NE(ScreenText(), field_only);
}

TEST_F(FieldEditorTest, ControlKeysActAsCursorKeys) {
  struct Case {
    std::string keys;
    // The same negative scan code that the real cursor key gives, so callers need not tell the two
    // apart.
    int code;
  };
  const Case cases[] = {
      {"\x18", -key::kDown},          {"\x05", -key::kUp},
      {"\x12", -key::kPgUp},          {"\x03", -key::kPgDn},
      {kCtrlQ + "\x18", -key::kDown}, {kCtrlQ + "x", -key::kDown},
      {kCtrlQ + "X", -key::kDown},
  };
  for (const Case& c : cases) {
    std::string text = "ab ";
    console.Type(c.keys);
    // The failure message gives the last byte as a number, since a control character would not
    // show.
    EXPECT_EQ(LineKeys(text), c.code) << int(c.keys.back());
  }
}

TEST_F(FieldEditorTest, MovementKeys) {
  // In "one two" the words start at offsets 0 and 4. Word right goes from 0 to 4 and, with no
  // further word, to 7, the place after the entry.
  struct Case {
    const char* name;
    // One string for each key press, so extended keys need no picking apart.
    std::vector<std::string> keys;
    int column;  // cursor offset in the field
  };
  const std::string ctrl_q = kCtrlQ;
  const auto ext = [](int scan) { return ExtendedKey(scan); };
  // Entry "one two" (n = 7) in a field of 10.
  const Case cases[] = {
      {"ctrl-q d to the end", {ctrl_q, "d"}, 7},
      {"ctrl-q ctrl-d to the end", {ctrl_q, "\x04"}, 7},
      {"ctrl-q s to the front", {ext(key::kEnd), ctrl_q, "S"}, 0},
      {"ctrl-d right, ctrl-s left", {"\x04", "\x04", "\x13"}, 1},
      {"left stops at 0", {ext(key::kLeft)}, 0},
      {"word right", {ext(key::kCtrlRight)}, 4},
      {"word right in the last word", {ext(key::kCtrlRight), "\x06"}, 7},
      {"word left from the end", {ext(key::kEnd), ext(key::kCtrlLeft)}, 4},
      {"word left to the front", {ext(key::kEnd), "\x01", "\x01"}, 0},
      {"home", {ext(key::kEnd), ext(key::kHome)}, 0},
  };
  for (const Case& c : cases) {
    std::string text = "one two   ";
    for (const auto& k : c.keys) console.Press(k);
    LineUntilScriptEnds(text);
    EXPECT_EQ(console.cursor_col() - kCol, c.column) << c.name;
  }
  std::string text = "one two   ";
  console.Press(key::kCtrlRight).Press(key::kCtrlRight).Type("x\r");
  Line(text);
  EXPECT_EQ(text, "one twox");
}

TEST_F(FieldEditorTest, ClassMaskChoosesTheAcceptedCharacters) {
  std::string text = "      ";
  // Refused characters leave no gap: "1" and "2" end up side by side.
  console.Type("a1b2 .\r");
  Line(text, char_class::kDigits);
  EXPECT_EQ(text, "12");
  EXPECT_EQ(console.bells(), 0);  // EditLine never beeps

  text = "      ";
  // The digit and the period are refused; the letter, the blank and the byte 0x82 pass, which
  // gives three characters.
  console.Type("a1 .\x82\r");
  Line(text, char_class::kLetters | char_class::kBlank | char_class::kHigh);
  EXPECT_EQ(text, "a \x82");
  text = "   ";
  // An empty mask refuses every typed character, yet Enter still ends the edit.
  console.Type("x.\t\r");
  Line(text, 0);
  EXPECT_EQ(text, "");
}

TEST_F(FieldEditorTest, BeepsOnlyWhenAsked) {
  EditOptions("", false, true, false, false);  // beep on rejected keys; pad stays "_"
  std::string buffer = "  ";
  int n = 0;
  console.Type("a").Press(key::kF5).Type("1\b\b\b\r");
  // EditField reads the entry length from n and writes the new one back; the width is still the
  // buffer's size.
  EXPECT_EQ(EditField(buffer, n, char_class::kDigits, false, 7), 13);
  EXPECT_EQ(console.bells(), 4);  // the letter, F5 and two backspaces at 0
  EXPECT_EQ(n, 0);
  EXPECT_EQ(RowText(kRow, kCol, kCol + 1), "__");

  EditOptions("*", false, false, true, false);  // beep at the end only
  buffer = "ab";
  n = 2;
  // The cursor stands after the last place, so x does not fit and rings once. The bell count runs
  // on from the first half: 4 + 1 = 5.
  console.Press(key::kEnd).Type("x\r");
  EXPECT_EQ(EditField(buffer, n, char_class::kAll, false, 7), 13);
  EXPECT_EQ(console.bells(), 5);
  EXPECT_EQ(buffer, "ab");
}

TEST_F(FieldEditorTest, MustFillRefusesEveryExitUntilFull) {
  EditOptions("_", true, true, false, false);
  std::string buffer = "   ";
  int n = 0;
  // Enter, Esc and F5 are each refused with a beep while only two of three places are filled,
  // hence three bells. Once c fills the last place, Enter works.
  console.Type("ab\r\x1b").Press(key::kF5).Type("c\r");
  EXPECT_EQ(EditField(buffer, n, char_class::kAll, true, 7), 13);
  EXPECT_EQ(buffer, "abc");
  EXPECT_EQ(n, 3);
  EXPECT_EQ(console.bells(), 3);
}

TEST_F(FieldEditorTest, ExitWhenFullAndStartPosition) {
  EditStart(2, true);
  std::string buffer = "ab  ";
  int n = 2;
  // Start 2 is the second place, so x replaces "b" and z fills the last place. That ends the edit
  // with code 0, without Enter.
  console.Type("xyz");
  EXPECT_EQ(EditField(buffer, n, char_class::kAll, false, 7), 0);
  EXPECT_EQ(buffer, "axyz");
  EXPECT_EQ(console.KeysLeft(), 0u);

  // A start beyond the entry begins at its end, so nothing lands outside it.
  EditStart(9, false);
  buffer = "ab    ";
  n = 2;
  console.Type("c\r");
  EditField(buffer, n, char_class::kAll, false, 7);
  // Only the first n characters are the entry; EditField does not cut the buffer to them.
  EXPECT_EQ(buffer.substr(0, size_t(n)), "abc");

  // A field without width returns 0 at once. No key is queued, so waiting for one would throw.
  std::string empty;
  n = 0;
  EXPECT_EQ(EditField(empty, n, char_class::kAll, false, 7), 0);
}

TEST_F(FieldEditorTest, CursorStaysOnTheScreenAtTheLastColumn) {
  // Three cells from column 78 end at 80. The place after the entry would be column 81, so the
  // cursor is held at 80.
  Locate(3, 78);
  std::string text = "abc";
  console.Press(key::kEnd);
  LineUntilScriptEnds(text);
  EXPECT_EQ(console.cursor_col(), 80);
  EXPECT_EQ(console.cursor_shape(), CursorShape::kUnderline);
}

TEST_F(FieldEditorTest, AltMInsideAFieldOpensNothing) {
  std::string text = "    ";
  console.Press(key::kAltM).Type("x\r");
  EXPECT_EQ(Line(text), 13);
  EXPECT_EQ(text, "x");
  // 9 blanks, 4 field cells and 67 blanks make the 80 columns; all other rows must be blank, so no
  // window was drawn.
  std::string expected_row = std::string(kCol - 1, ' ') + "x___" + std::string(80 - kCol - 3, ' ');
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(RowText(row), row == kRow ? expected_row : std::string(80, ' ')) << row;
  text = "  ";
  console.Press(key::kAltM);
  EXPECT_EQ(LineKeys(text), -key::kAltM);
}

// In a UTF-8 list the entry is UTF-8 bytes and the keys act on whole
// characters; "Zürich 東京" is 14 bytes in 11 cells.
class Utf8FieldEditorTest : public FieldEditorTest {
 protected:
  Utf8FieldEditorTest() { SetListTextForm(TextForm::kUtf8); }
  // "ü" is two bytes in one cell; each of the two characters of tokyo is three bytes in two cells.
  // That makes 7 bytes in 6 cells and 6 bytes in 4.
  const std::string zurich = "Z\xC3\xBCrich", tokyo = "\xE6\x9D\xB1\xE4\xBA\xAC";
};

TEST_F(Utf8FieldEditorTest, TypedCharactersAreStoredAsTheirBytesAndShownAsCharacters) {
  // The width counts bytes, not cells: the entry takes 14 of 20 and leaves 6.
  std::string text(20, ' ');
  console.Type(zurich + " " + tokyo);
  LineUntilScriptEnds(text);
  EXPECT_EQ(text, zurich + " " + tokyo + "      ");
  // 11 cells of characters, a pad for each of the 6 free bytes, and blanks
  // where the characters' other bytes would have stood.
  EXPECT_EQ(RowText(kRow, kCol, kCol + 19), zurich + " " + tokyo + "______   ");
  EXPECT_EQ(console.cursor_col(), kCol + 11);
}

TEST_F(Utf8FieldEditorTest, KeysMoveAndDeleteWholeCharacters) {
  const std::string left = ExtendedKey(key::kLeft), right = ExtendedKey(key::kRight),
                    del = ExtendedKey(key::kDel), end = ExtendedKey(key::kEnd);
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string expected;
  };
  // Overtyping replaces a whole character whatever its size: Q takes the place of three bytes, u
  // of two, and the bytes after them close up.
  const Case cases[] = {
      {"backspace takes the wide character before", {end, "\b"}, zurich + " \xE6\x9D\xB1"},
      {"del takes the accent under the cursor", {right, del}, "Zrich " + tokyo},
      {"right steps over the accent", {right, right, "-"}, "Z\xC3\xBC-ich " + tokyo},
      {"left from the end lands before the last character",
       {end, left, "x"},
       zurich + " \xE6\x9D\xB1x"},
      {"overtyping a wide character with a letter",
       {end, left, left, "Q"},
       zurich + " Q\xE4\xBA\xAC"},
      {"overtyping u with the accent", {right, right, left, "u"}, "Zurich " + tokyo},
  };
  for (const Case& c : cases) {
    std::string text = zurich + " " + tokyo + "    ";
    for (const std::string& k : c.keys) console.Press(k);
    console.Press("\r");
    EXPECT_EQ(Line(text), 13) << c.name;
    EXPECT_EQ(text, c.expected) << c.name;
  }
}

TEST_F(Utf8FieldEditorTest, ACharacterWithoutRoomForAllItsBytesIsRefused) {
  std::string text = "abcd ";  // one byte left
  // "ü" needs two bytes and one is free, so all of it is refused; "e" then fits. The literal is
  // split because "e" is a hex digit and would be read as part of the escape.
  console.Press(ExtendedKey(key::kEnd))
      .Type(
          "\xC3\xBC"
          "e\r");
  EXPECT_EQ(Line(text), 13);
  EXPECT_EQ(text, "abcde");
}

TEST_F(FieldEditorTest, OutsideAUtf8ListTypedCharactersAreCodePage437Bytes) {
  std::string text(8, ' ');
  console.Type("Z\xC3\xBCrich\r");  // the terminal sends ü as UTF-8
  EXPECT_EQ(Line(text), 13);
  // In code page 437 "ü" is the single byte 0x81, so the two bytes typed are stored as one.
  EXPECT_EQ(text, "Z\x81rich");
}

}  // namespace
}  // namespace tabrook
