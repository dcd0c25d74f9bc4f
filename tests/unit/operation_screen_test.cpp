/*
 * Checks an operation's screen by reading characters and attributes back from video memory: first
 * the frame, key bar and field column drawn on their own, then the loop in which the user picks a
 * field. PickField waits for keys, so each test queues them beforehand and ends with the Enter or
 * Esc that closes the loop. The console keeps a snapshot for every key it is asked for, and a test
 * copies one into VideoMemory so that the same row and attribute helpers can read that moment.
 */
#include "lists/operation_screen.h"

#include <string>
#include <string_view>
#include <vector>

#include "globals/globals.h"
#include "platform/console.h"
#include "screen/primitives.h"
#include "screen/windows.h"
#include "snapshot_console.h"
#include "test_support.h"

namespace tabrook {
namespace {

const std::string kEnter(1, key::kEnter), kEsc(1, key::kEsc);
const std::string kUp = ExtendedKey(key::kUp), kDown = ExtendedKey(key::kDown);

class OperationScreenTest : public ScreenTest {
 protected:
  OperationScreenTest() { SetColourScheme(true); }

  // The field on row 3 of the column, as its number in "Field N".
  static int TopShown() { return std::stoi(RowText(3, 8, 9)); }
  // The row of the field column that is highlighted; 0 when none is alone.
  static int HighlightedRow() {
    // A second highlighted row gives 0, so a column with several fields highlighted does not pass
    // for one with a current field. A row whose first column is blank is not counted, whatever its
    // attribute.
    int found = 0;
    for (int row = 3; row <= 23; ++row)
      if (AttrAt(row, 2) == HighlightColour && CharAt(row, 2) != ' ') {
        if (found) return 0;
        found = row;
      }
    return found;
  }

  SnapshotConsole keys;
};

struct KeyBarCase {
  int style;
  int lower_divider;
  // prior_next and changes both claim the F7 place on row 22, so at most one of them is true in a
  // case.
  bool autosize, settings, prior_next, changes;
};

TEST_F(OperationScreenTest, FrameAndKeyBarOfEachStyle) {
  const std::vector<KeyBarCase> cases = {
      {key_bar::kStandard, 20, false, true, true, false},
      {key_bar::kSamplesOnly, 20, false, false, true, false},
      {key_bar::kSampleChanges, 20, false, true, false, true},
      {key_bar::kAutoSize, 19, true, true, true, false},
  };
  // Growing has to be on, or the unchanged count of presents below would say nothing about hidden
  // growth steps.
  GrowWindows = true;
  for (const KeyBarCase& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style));
    const int presents = keys.presents();
    DrawOperationScreen(c.style);
    // Composed off-screen: a growing window is never seen growing.
    EXPECT_EQ(keys.presents(), presents);

    // Line characters of code page 437: two opposite corners of the frame, then the tees where the
    // line in column 40 meets the top and bottom edges.
    EXPECT_EQ(CharAt(2, 1), 0xDA);
    EXPECT_EQ(CharAt(24, 80), 0xD9);
    EXPECT_EQ(CharAt(2, 40), 0xC2);
    EXPECT_EQ(CharAt(24, 40), 0xC1);
    for (int row = 3; row <= 23; ++row) {
      // On these two rows a divider branches off, so column 40 holds a tee instead, which the next
      // loop checks.
      if (row == 6 || row == c.lower_divider) continue;
      EXPECT_EQ(CharAt(row, 40), 0xB3) << "row " << row;
      EXPECT_EQ(AttrAt(row, 40), WindowText);
    }
    for (int row : {6, c.lower_divider}) {
      EXPECT_EQ(CharAt(row, 40), 0xC3) << "row " << row;
      for (int col = 41; col <= 79; ++col) EXPECT_EQ(CharAt(row, col), 0xC4);
      EXPECT_EQ(CharAt(row, 80), 0xB4);
    }
    if (c.lower_divider == 19) {
      EXPECT_EQ(CharAt(20, 40), 0xB3);
    }

    // Row 20 holds F3 with AutoSize, otherwise the lower divider.
    if (c.autosize) {
      EXPECT_EQ(RowText(20, 42, 53), "F3- AutoSize");
    }
    // A label that the style lacks is compared with blanks of its full width. The styles are drawn
    // one after another on the same screen, so a label left from the style before would fail here.
    EXPECT_EQ(RowText(21, 42, 58), c.settings ? "F5- Load Settings" : std::string(17, ' '));
    EXPECT_EQ(RowText(21, 62, 78), c.settings ? "F6- Save Settings" : std::string(17, ' '));
    EXPECT_EQ(RowText(22, 42, 59), c.prior_next ? "F7- Sample Prior  "
                                   : c.changes  ? "F7- Sample Changes"
                                                : std::string(18, ' '));
    EXPECT_EQ(RowText(22, 62, 76), c.prior_next ? "F8- Sample Next" : std::string(15, ' '));
    EXPECT_EQ(RowText(23, 62, 67), "F10-Go");
    EXPECT_EQ(AttrAt(23, 62), WindowText);
    EXPECT_EQ(AttrAt(21, 42), WindowText);
  }
}

TEST_F(OperationScreenTest, FieldColumnHighlightsAndBlanks) {
  const std::vector<std::string_view> fields = {"Smith", "", "A field longer than the width", ""};
  // The X marks every cell that the column must not touch: with width 10 it writes columns 2 to
  // 11, so column 12 and row 24 still show X afterwards.
  for (int row = 1; row <= 25; ++row) PrintRepeat('X', 80, row, 1, 7);

  // No current field: all fields show highlighted, empty ones blank.
  ShowFieldColumn(10, fields, 0, 1);
  EXPECT_EQ(RowText(3, 2, 12), "Smith     X");
  EXPECT_EQ(AttrAt(3, 2), HighlightColour);
  EXPECT_EQ(RowText(4, 2, 12), "          X");
  EXPECT_EQ(RowText(5, 2, 12), "A field loX");
  EXPECT_EQ(AttrAt(5, 2), HighlightColour);
  for (int row = 6; row <= 23; ++row) EXPECT_EQ(RowText(row, 2, 12), "          X");
  EXPECT_EQ(RowText(24, 2, 2), "X");

  // The current field alone is highlighted; empty, it says so.
  ShowFieldColumn(20, fields, 2, 1);
  EXPECT_EQ(AttrAt(3, 2), WindowText);
  EXPECT_EQ(RowText(4, 2, 21), "** EMPTY FIELD **   ");
  EXPECT_EQ(AttrAt(4, 2), HighlightColour);
  // Field 4 is empty too, but it is not the current one, so its row stays blank without the
  // notice.
  EXPECT_EQ(RowText(6, 2, 21), std::string(20, ' '));

  // `top` is the field on row 3; a narrow column cuts the empty-field text.
  ShowFieldColumn(8, fields, 4, 3);
  EXPECT_EQ(RowText(3, 2, 9), "A field ");
  EXPECT_EQ(AttrAt(3, 2), WindowText);
  EXPECT_EQ(RowText(4, 2, 9), "** EMPTY");
  // With field 3 on row 3, row 5 would be field 5 of four: rows past the last field are blanked.
  EXPECT_EQ(RowText(5, 2, 9), std::string(8, ' '));
}

struct PickStep {
  std::string key;
  int count;
  int current, top;  // after the keys
};

TEST_F(OperationScreenTest, PickFieldScrollsOneRowPastEitherEnd) {
  std::vector<std::string> fields;
  for (int i = 1; i <= 30; ++i) fields.push_back("Field " + std::to_string(i));
  // Rows 3 to 23 show 21 fields. Field 21 with top 1 is on row 23, so one more Down makes top 2;
  // from field 25 with top 5, twenty Ups reach field 5 on row 3 without scrolling. At the end of
  // the list top stops at 30 - 21 + 1 = 10.
  const std::vector<PickStep> steps = {
      {kDown, 20, 21, 1},                                      // field 21 stands on the last row
      {kDown, 1, 22, 2},  {kDown, 3, 25, 5}, {kUp, 20, 5, 5},  // up inside the view
      {kUp, 1, 4, 4},     {kUp, 10, 1, 1},   {kDown, 40, 30, 10},  // stops at the last
      {kUp, 2, 28, 10},
  };
  for (const PickStep& s : steps)
    for (int i = 0; i < s.count; ++i) keys.Press(s.key);
  keys.Press(kEnter);

  int current = 1, top = 1;
  PickField(std::span<const std::string>(fields), current, top, "SELECT_FIELD");

  size_t shot = 0;
  VideoMemory() = keys.snapshots[shot];
  EXPECT_EQ(TopShown(), 1);
  EXPECT_EQ(HighlightedRow(), 3);
  EXPECT_NE(RowText(25).find("Pick Field Using Cursor Keys and Press Enter"), std::string::npos);
  for (const PickStep& s : steps) {
    // Snapshot n shows the screen after n keys. Keys that move nothing count as well: of the ten
    // Ups from field 4 only three move, yet the index still grows by ten.
    shot += size_t(s.count);
    VideoMemory() = keys.snapshots[shot];
    SCOPED_TRACE("after snapshot " + std::to_string(shot));
    EXPECT_EQ(TopShown(), s.top);
    EXPECT_EQ(HighlightedRow(), s.current - s.top + 3);
    // Nine columns are read, so a number of one digit is followed by two blanks and one of two
    // digits by one.
    EXPECT_EQ(RowText(s.current - s.top + 3, 2, 10),
              "Field " + std::to_string(s.current) + std::string(s.current < 10 ? 2 : 1, ' '));
  }
  EXPECT_EQ(current, 28);
  EXPECT_EQ(top, 10);
  EXPECT_EQ(HelpTag, "SELECT_FIELD");
  EXPECT_EQ(ScreenStackDepth(), 0);
  // The restored screen keeps the column with the choice highlighted.
  EXPECT_EQ(TopShown(), 10);
  EXPECT_EQ(HighlightedRow(), 21);
}

TEST_F(OperationScreenTest, PickFieldShowsAnEmptyCurrentField) {
  const std::vector<std::string_view> fields = {"a", "", "c", ""};
  keys.Press(kDown).Press(kEnter);
  int current = 1, top = 1;
  PickField(fields, current, top, "SELECT_FIELD");
  VideoMemory() = keys.snapshots[1];
  EXPECT_EQ(RowText(4, 2, 18), "** EMPTY FIELD **");
  EXPECT_EQ(AttrAt(4, 2), HighlightColour);
  EXPECT_EQ(RowText(6, 2, 18), std::string(17, ' '));
  // An empty field is a valid choice: Enter returns its number like any other.
  EXPECT_EQ(current, 2);
}

TEST_F(OperationScreenTest, EscLeavesNoFieldHighlightedAndTheScreenAsItWas) {
  const std::vector<std::string_view> fields = {"one", "two", "three"};
  DrawOperationScreen(key_bar::kStandard);
  // This text stands right of the field column, where it shows whether the rest of the screen gets
  // its attributes back after the pick.
  PrintAt("settings", 10, 50, WindowText);
  keys.Press(kDown).Press(kEsc);
  int current = 1, top = 1;
  PickField(fields, current, top, "SELECT_FIELD");
  // Esc reports -1 through `current`, so a caller must test for it before using the value as a
  // field number.
  EXPECT_EQ(current, -1);
  EXPECT_EQ(RowText(10, 50, 57), "settings");
  EXPECT_EQ(AttrAt(10, 50), WindowText);  // no longer dimmed
  for (int row = 3; row <= 5; ++row) EXPECT_EQ(AttrAt(row, 2), WindowText) << row;
  EXPECT_EQ(RowText(4, 2, 4), "two");
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(OperationScreenTest, EnterOnARecordWithoutFieldsBuzzes) {
  const std::vector<std::string_view> none;
  // Enter has nothing to choose here and does not end the loop, so the Esc after it is needed for
  // PickField to return.
  keys.Press(kEnter).Press(kEsc);
  int current = 1, top = 1;
  PickField(none, current, top, "SELECT_FIELD");
  EXPECT_EQ(current, -1);
  EXPECT_EQ(keys.bells(), 1);
}

TEST_F(OperationScreenTest, ErrorBuzzRingsOnceAndDropsKeysTypedAhead) {
  // A plain and an extended key are both waiting, so the buzz has to empty the whole queue and not
  // just take one key.
  keys.TypeAhead("a").TypeAhead(kDown);
  ErrorBuzz();
  EXPECT_EQ(keys.bells(), 1);
  EXPECT_EQ(keys.KeysLeft(), 0u);
}

}  // namespace
}  // namespace tabrook
