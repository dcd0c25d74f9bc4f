#include <gtest/gtest.h>

#include <string>

#include "fields/combine_operation.h"
#include "fields_screen_fixture.h"

namespace tabrook {
namespace {

class CombineScreenTest : public FieldsScreenTest {
 protected:
  // Runs the screen over the keys queued; afterwards nothing is left over.
  void Run() {
    CombineOperation();
    EXPECT_EQ(keys.KeysLeft(), 0u);
    EXPECT_EQ(ScreenStackDepth(), 0);
  }
  // The value shown for setting i (1-3) in a snapshot.
  std::string Value(int shot, int i) const { return Text(shot, 2 * i + 6, 61, 78); }
};

const std::string kNames = "Last,First,Zip\r\nSmith,John,1\r\n,Ann,2\r\n";

TEST_F(CombineScreenTest, PicksBothFieldsAndCombinesTheList) {
  WriteList(kNames);
  keys.Press("1").Press(kEnter);               // constant: field 1
  keys.Press("2").Press(kDown).Press(kEnter);  // mobile: field 2
  keys.Press(kF8).Press(kF10).Press("x");      // FINISHED
  Run();
  EXPECT_EQ(ListBytes(), "Last First,Zip\r\nSmith John,1\r\nAnn,2\r\n");

  // Before any key: labels, starting values, help line, record 1 whole.
  EXPECT_EQ(Text(0, 8, 42, 79), "1) Constant Field: Not Selected");
  EXPECT_EQ(Text(0, 10, 42, 79), "2) Mobile Field  : Not Selected");
  EXPECT_EQ(Text(0, 12, 42, 79), "3) Delimiter     : Space");
  EXPECT_NE(Text(0, 25, 1, 80).find("Define Settings By Pressing '1' thru '3'"), std::string::npos);
  EXPECT_EQ(Text(0, 3, 2, 39), "Last");
  EXPECT_EQ(Text(0, 4, 2, 39), "First");
  EXPECT_EQ(Text(0, 1, 72, 80), " COMBINE");
  // After both picks, and the second sample combined, field 1 highlighted.
  const int f8 = -2;  // the wait before F10
  EXPECT_EQ(Value(f8, 1), "Last");
  EXPECT_EQ(Value(f8, 2), "First");
  EXPECT_EQ(Text(f8, 3, 2, 39), "Smith John");
  EXPECT_EQ(Text(f8, 4, 2, 39), "1");
  EXPECT_EQ(Text(f8, 5, 2, 39), "");
  EXPECT_EQ(keys.At(keys.snapshots.size() - 2, 3, 2).attr, HighlightColour);
  EXPECT_EQ(keys.At(keys.snapshots.size() - 2, 4, 2).attr, WindowText);
}

TEST_F(CombineScreenTest, TheSameFieldForBothRolesIsRefused) {
  WriteList(kNames);
  keys.Press("2").Press(kDown).Press(kEnter);  // mobile: field 2
  keys.Press("1").Press(kDown).Press(kEnter);  // constant: field 2 buzzes, the picker stays
  keys.Press(kEsc);                            // and leaves the constant field unselected
  keys.Press(kF10);                            // ignored
  keys.Press(kEsc);
  Run();
  EXPECT_EQ(keys.bells(), 1);
  EXPECT_EQ(Value(-1, 1), "Not Selected");
  EXPECT_EQ(Value(-1, 2), "First");
  EXPECT_EQ(ListBytes(), kNames);
}

TEST_F(CombineScreenTest, TheDelimiterRefusesCommasAndQuotes) {
  WriteList(kNames);
  keys.Press("3").Type("a,b").Press(kEnter);  // opens again
  keys.Type("\"").Press(kEnter);              // again
  keys.Type(" & ").Press(kEnter);             // taken, blanks and all
  keys.Press("3").Type("x").Press(kEsc);      // Esc keeps " & "
  keys.Press("1").Press(kEnter).Press("2").Press(kDown).Press(kEnter);
  keys.Press(kF10).Press("x");
  Run();
  EXPECT_EQ(ListBytes(), "Last & First,Zip\r\nSmith & John,1\r\nAnn,2\r\n");
  EXPECT_TRUE(Shown("Soft Delimiter:"));
}

TEST_F(CombineScreenTest, DelimiterNamesAndTheEmptyOne) {
  WriteList(kNames);
  keys.Press("3").Press(kEnter);  // empty: Null
  keys.Press("3").Type("--").Press(kEnter);
  keys.Press(kEsc);
  Run();
  EXPECT_EQ(Value(-2, 3), "Null");
  EXPECT_EQ(Value(-1, 3), "--");
}

TEST_F(CombineScreenTest, EscAtTheKeepQuestionKeepsTheScreen) {
  WriteList(kNames);
  OfferBackup = true;
  keys.Press("1").Press(kEnter).Press("2").Press(kDown).Press(kEnter);
  keys.Press(kF10).Press(kEsc);  // the KEEP_BKU menu
  keys.Press(kF10).Press(kEsc);  // again: the screen is still there
  keys.Press(kEsc);
  Run();
  EXPECT_EQ(ListBytes(), kNames);
  EXPECT_EQ(Text(-1, 3, 2, 39), "Last First");  // record 1 again, combined
}

TEST_F(CombineScreenTest, AListWithoutCrLfIsRefused) {
  WriteList("Smith,John");
  keys.Press(kEsc);  // the help window
  Run();
  EXPECT_TRUE(Shown("No CR-LF in this list."));
  EXPECT_EQ(ListBytes(), "Smith,John");
}

}  // namespace
}  // namespace tabrook
