// The two conversion screens driven by keys on list files in a directory of
// their own, which is also the start directory of the ".FMT" files.

#include <string>
#include <vector>

#include "convert/to_delimited_screen.h"
#include "convert/to_fixed_screen.h"
#include "globals/globals.h"
#include "operation_screen_fixture.h"
#include "platform/console.h"

namespace tabrook {
namespace {

// Feeds scripted keys to the two conversion screens, then checks what they drew and what bytes
// they left in the list. A test writes its list and queues its keys first, because the call to
// ConvertDelimited or ConvertFixed then runs the whole screen on them. What was drawn is looked up
// afterwards in the recorded snapshots, by row and column. These pile up from call to call, so a
// test that runs a screen twice clears them when text from the first run could match again.
const std::string kLeft = ExtendedKey(key::kLeft), kRight = ExtendedKey(key::kRight),
                  kDel = ExtendedKey(key::kDel), kF3 = ExtendedKey(key::kF3);
// The marks as the screen shows them.
const std::string kStart = "\u25ba", kEnd = "\u25c4", kOne = "\u2195";

class ConvertScreenTest : public OperationScreenTest {
 protected:
  // Pairs each message name with a short text of the test's own, so that a test can tell from the
  // screen which message came up.
  ConvertScreenTest()
      : OperationScreenTest({{"BAD_STRUCT", {"No CR-LF in this list."}},
                             {"FIELDS_MISCOUNT", {"Widths do not fit."}},
                             {"CONVERT_RECDIFF", {"Length differs."}}}) {}

  // The first snapshot at or after `from` whose row shows the text from the
  // column on, or -1.
  int Shot(int row, int col, const std::string& text, int from = 0) const {
    // rfind with position 0 is a prefix test: the text must begin exactly at `col`, and anything
    // may follow it. A `from` of -1, left by a failed search, turns into a huge index, so the loop
    // is skipped and the result is -1 again.
    for (size_t i = size_t(from); i < keys.snapshots.size(); ++i)
      if (keys.Row(i, row, col).rfind(text, 0) == 0) return int(i);
    // Callers check for this before casting to size_t, as -1 would become an index far past the
    // snapshots.
    return -1;
  }
};

// ---- delimited to fixed

TEST_F(ConvertScreenTest, TypedWidthsConvertEveryRecord) {
  WriteList("Smith,Jo,Paris\r\n\"Lee, A\",Bo,Rome\r\n");
  keys.Press(kEnter);                                             // CR-LF
  keys.Type("5").Press(kEnter).Type("3").Press(kDown).Type("3");  // 5, 3, 3
  keys.Press(kF10).Press("x");                                    // FINISHED
  ConvertDelimited();
  // Values are cut or padded with blanks to 5, 3 and 3. "Lee, A" loses its quotes and its sixth
  // character, so the second record is "Lee, " + "Bo " + "Rom".
  EXPECT_EQ(ListBytes(), "SmithJo Par\r\nLee, Bo Rom\r\n");

  // The CR-LF question over the sample, the fields beside their widths.
  EXPECT_EQ(ShotWith(25, "A Line End after Each Record, in the List's Own Form"), 0);
  const int edit = ShotWith(25, "Enter Field Lengths");
  // Snapshot 0 is the CR-LF question, so the width screen can come no earlier than 1.
  ASSERT_GE(edit, 1);
  const size_t e = size_t(edit);

  // Column 36 divides the field names from the widths, which stand in columns 37 to 39; field 1 is
  // on row 3.
  EXPECT_EQ(keys.Row(e, 2, 36, 36), "\u252c");
  EXPECT_EQ(keys.Row(e, 3, 36, 36), "\u2502");
  EXPECT_EQ(keys.Row(e, 24, 36, 36), "\u2534");
  EXPECT_EQ(keys.Row(e, 24, 14, 28), "\u2524 Record: 1   \u251c");
  EXPECT_EQ(keys.Row(e, 20, 42, 53), "F3- AutoSize");
  // The first snapshot with field 2's width right-aligned already has the highlight on row 5, so
  // it was taken after Down had moved on.
  const int typed = Shot(4, 37, "  3", edit);  // on field 3
  ASSERT_GE(typed, 0);
  const size_t t = size_t(typed);
  EXPECT_EQ(keys.Row(t, 3, 37, 39), "  5");
  EXPECT_EQ(keys.Row(t, 4, 37, 39), "  3");
  EXPECT_EQ(keys.At(t, 5, 2).attr, HighlightColour);  // the current field and its width
  EXPECT_EQ(keys.At(t, 5, 37).attr, HighlightColour);
  EXPECT_EQ(keys.At(t, 3, 2).attr, WindowText);
  EXPECT_EQ(keys.At(t, 3, 39).attr, WindowText);
  Balanced();
}

TEST_F(ConvertScreenTest, WithoutCrLfTheListIsRecordsTimesLength) {
  WriteList("a,b\r\nccc,\r\n,dd\r\n");
  keys.Press(kDown).Press(kEnter);  // No Line End
  keys.Type("2").Press(kEnter).Type("1").Press(kF10).Press("x");
  ConvertDelimited();
  // Record by record this is "a " + "b", "cc" + " " and "  " + "d": an empty field still takes its
  // full width in blanks, or the records could not be told apart by length.
  EXPECT_EQ(ListBytes(), "a bcc   d");  // 3 records of 2 + 1 bytes, nothing between
}

TEST_F(ConvertScreenTest, F10BuzzesWhileAWidthIsBlankAndRefusesAllZero) {
  const std::string list = "a,b\r\nc,d\r\n";
  WriteList(list);
  keys.Press(kEnter).Type("2").Press(kF10);    // field 2 blank: buzz
  keys.Press(kDown).Type("0").Press(kUp);      // field 1 shows "  2"
  // The width stands right-aligned, so two steps to the right reach the digit that the 0 has to
  // replace.
  keys.Press(kRight).Press(kRight).Type("0");  // typed over: "  0"

  keys.Press(kF10).Press("x").Press(kEsc);
  ConvertDelimited();
  // The one bell belongs to the blank width. All widths at 0 bring up a message instead, which
  // takes the "x" before Esc can leave the screen.
  EXPECT_EQ(keys.bells(), 1);
  EXPECT_TRUE(Shown("All widths are 0: no record to write"));
  EXPECT_EQ(ListBytes(), list);
  Balanced();
}

TEST_F(ConvertScreenTest, AutoSizeExcludesOrIncludesTheHeader) {
  WriteList("Surname,FirstName,City\r\nSmith,Jo,Paris\r\n\"Lee, Ann\",Bo,Rome\r\n");
  keys.Press(kEnter);
  keys.Press(kF3).Press(kEnter);               // Exclude
  keys.Press(kF3).Press(kDown).Press(kEnter);  // Include
  keys.Press(kEsc);
  ConvertDelimited();
  // Without the header the longest values are Lee, Ann (8, its quotes not counted), Jo or Bo (2)
  // and Paris (5).
  const int excluded = Shot(3, 37, "  8");
  ASSERT_GE(excluded, 0);
  EXPECT_EQ(keys.Row(size_t(excluded), 4, 37, 39), "  2");
  EXPECT_EQ(keys.Row(size_t(excluded), 5, 37, 39), "  5");
  // Only field 2 grows, since FirstName has 9 letters; Surname (7) and City (4) are shorter than
  // the values already measured.
  const int included = Shot(4, 37, "  9", excluded);
  ASSERT_GE(included, 0);
  EXPECT_EQ(keys.Row(size_t(included), 3, 37, 39), "  8");
  EXPECT_EQ(keys.Row(size_t(included), 5, 37, 39), "  5");
  EXPECT_EQ(ShotWith(25, "Exclude Header Record From AutoSize"), excluded - 1);
  Balanced();
}

TEST_F(ConvertScreenTest, AMeasuredWidthAbove999IsShownAs999AndNamed) {
  // The 1204 letters set the measured width, and the 1000 are one over the limit, so two values
  // are cut. The header is left out of the measuring, so field 1 gets width 1 from its digits and
  // "id" no longer fits.
  WriteList("id,text\r\n7," + std::string(1204, 'x') + "\r\n8," + std::string(1000, 'y') +
            "\r\n9,z\r\n");
  keys.Press(kEnter).Press(kF3).Press(kEnter);
  keys.Press("x");  // the message
  keys.Press(kF10).Press("x");
  keys.Press("x").Press("x");  // what the run cut, after FINISHED
  ConvertDelimited();
  EXPECT_TRUE(Shown("Field 2 is 1204 long: width set to 999"));
  EXPECT_GE(Shot(4, 37, "999"), 0);
  // Every record is 1 + 999 bytes before its line end; "text" is filled up with 995 blanks and "z"
  // with 998.
  EXPECT_EQ(ListBytes(), "itext" + std::string(995, ' ') + "\r\n7" + std::string(999, 'x') +
                             "\r\n8" + std::string(999, 'y') + "\r\n9z" + std::string(998, ' ') +
                             "\r\n");
  // The values the 999 cut, then the header name the measured width cut.
  const auto told = [this](const std::string& text) {
    for (size_t i = 0; i < keys.snapshots.size(); ++i) {
      if (keys.Message(i).find(text) != std::string::npos) return int(i);
      for (int row = 1; row <= 25; ++row)
        if (keys.Row(i, row).find(text) != std::string::npos) return int(i);
    }
    return -1;
  };
  const int finished = told("FINISHED");
  const int values = told("Fields cut to the width of 999: 2");
  const int header = told("The header name \"id\" of field 1 is cut to \"i\" (width 1)");
  EXPECT_GE(finished, 0);
  // The snapshot numbers prove the order of the messages. A missing one gives -1 and fails here
  // too.
  EXPECT_GT(values, finished);
  EXPECT_GT(header, values);
  EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST_F(ConvertScreenTest, EscInAutoSizeEndsTheOperation) {
  const std::string list = "a,b\r\nc,d\r\n";
  WriteList(list);
  keys.Press(kEnter).Press(kF3).Press(kEnter);
  keys.PressAfterPolls(1, kEsc).Press("x");  // Esc during the scan; ABORTED
  ConvertDelimited();
  // ABORTED stands in the last snapshot, so the operation ended there and did not return to the
  // widths.
  EXPECT_EQ(Last(15, 36, 42), "ABORTED");
  EXPECT_EQ(ListBytes(), list);
  Balanced();
}

TEST_F(ConvertScreenTest, WidthsSavedAndLoadedAsARuler) {
  WriteList("a,bbb,cc\r\n");
  keys.Press(kEnter).Type("1").Press(kEnter).Type("3").Press(kEnter).Type("2");
  keys.Press(kF6).Type("three").Press(kEnter).Press(kEsc);
  ConvertDelimited();
  // The number is the record length, 1 + 3 + 2. In the ruler \x12 is a field of one column, and
  // \x10 and \x11 are the start and end of a longer one, with blanks between them.
  EXPECT_EQ(TempDir::Read(dir / "three.FMT"), "\" 6/\x12\x10 \x11\x10\x11\"\r\n");

  // The widths typed in the first run would otherwise be found in place of the loaded ones. The
  // list is still delimited, as that run was left with Esc.
  keys.snapshots.clear();
  keys.Press(kEnter).Press(kF5).Press(kEnter).Press(kF10).Press("x");
  ConvertDelimited();
  const int loaded = Shot(3, 37, "  1");
  ASSERT_GE(loaded, 0);
  EXPECT_EQ(keys.Row(size_t(loaded), 4, 37, 39), "  3");
  EXPECT_EQ(keys.Row(size_t(loaded), 5, 37, 39), "  2");
  EXPECT_EQ(ListBytes(), "abbbcc\r\n");
  Balanced();
}

TEST_F(ConvertScreenTest, ALayoutOfAnotherFieldCountIsRefused) {
  TempDir::Write(dir / "wide.FMT", "\" 6/\x12\x10 \x11\x10\x11\"\r\n");
  TempDir::Write(dir / "junk.FMT", "\" 3/abc\"\r\n");
  WriteList("a,b\r\n");
  keys.Press(kEnter).Type("4").Press(kEnter).Type("4");
  // junk.FMT is listed ahead of wide.FMT, hence the Down here and none for the next load. The
  // first Esc after each choice closes the message.
  keys.Press(kF5).Press(kDown).Press(kEnter).Press(kEsc);  // wide.FMT: 3 fields
  keys.Press(kF5).Press(kEnter).Press(kEsc);               // junk.FMT: no ruler
  keys.Press(kEsc);
  ConvertDelimited();
  int shown = 0;
  for (size_t i = 0; i < keys.snapshots.size(); ++i)
    for (int row = 1; row <= 25; ++row)
      if (keys.Row(i, row).find("Widths do not fit.") != std::string::npos) ++shown;
  // Counted over all snapshots, so the text must come up for wide.FMT and not again for junk.FMT,
  // which fails as a ruler before its fields could be compared.
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(Shown("junk.FMT line 1: no \"/\" and ruler of fields in order"));
  EXPECT_EQ(Last(3, 37, 39), "  4");  // the widths stay
  EXPECT_EQ(Last(4, 37, 39), "  4");
  Balanced();
}

TEST_F(ConvertScreenTest, AListWithoutCrLfOrEscAtTheQuestionLeavesAtOnce) {
  // With no line end in the list the message takes the place of the CR-LF question, and closing it
  // ends the operation.
  WriteList("a,b");
  keys.Press(kEsc);  // the help window
  ConvertDelimited();
  EXPECT_TRUE(Shown("No CR-LF in this list."));
  WriteList("a,b\r\n");
  keys.Press(kEsc);  // the CR-LF question
  ConvertDelimited();
  EXPECT_EQ(ListBytes(), "a,b\r\n");
  Balanced();
}

TEST_F(ConvertScreenTest, TheWidthColumnScrollsWithTheFields) {
  std::string record;
  for (int i = 1; i <= 30; ++i) record += (i > 1 ? "," : "") + std::string("f") + std::to_string(i);
  WriteList(record + "\r\n");
  keys.Press(kEnter);
  // Rows 3 to 23 hold 21 fields, so the 21st Down goes past the last row and f2 moves up to row 3.
  for (int i = 0; i < 21; ++i) keys.Press(kDown);  // to field 22: one row down
  keys.Type("7").Press(kUp);
  // Field 21 is current here, so 20 steps reach field 1 and the one left over must not wrap round
  // to field 30.
  for (int i = 0; i < 21; ++i) keys.Press(kUp);  // past field 2: back to the top
  keys.Press(kEsc);
  ConvertDelimited();
  const int scrolled = Shot(3, 2, "f2 ");
  ASSERT_GE(scrolled, 0);
  EXPECT_EQ(keys.Row(size_t(scrolled), 23, 2, 4), "f22");
  EXPECT_EQ(keys.At(size_t(scrolled), 23, 37).attr, HighlightColour);
  EXPECT_EQ(Last(3, 2, 4), "f1 ");
  // A width drawn without regard to the scrolling would turn up one row away from its field.
  EXPECT_EQ(Shot(22, 37, "  7"), -1);  // field 22's width, seen on row 23 only
  EXPECT_GE(Shot(23, 37, "  7"), 0);
}

// ---- fixed to delimited

TEST_F(ConvertScreenTest, MarksPlacedWithEnterCutEveryRecord) {
  WriteList("JOHN  X  ABCD\r\nMARY  Y  EFGH\r\n");
  keys.Press(kEnter);  // Needed
  keys.Press(kEnter);  // start at 1
  for (int i = 0; i < 4; ++i) keys.Press(kRight);
  keys.Press(kEnter);                                                          // end at 5
  // Enter at one column goes round the marks, beginning with the one that is due: no field is open
  // at 7, so it gives start, end, one column.
  keys.Press(kRight).Press(kRight).Press(kEnter).Press(kEnter).Press(kEnter);  // 7: one column
  for (int i = 0; i < 3; ++i) keys.Press(kRight);
  keys.Press(kEnter);  // start at 10
  for (int i = 0; i < 3; ++i) keys.Press(kRight);
  keys.Press(kEnter);  // end at 13
  keys.Press(kF10).Press("x");
  ConvertFixed();
  // The first field covers columns 1 to 5, so its blank in column 5 is trimmed and does not reach
  // the list.
  EXPECT_EQ(ListBytes(), "JOHN,X,ABCD\r\nMARY,Y,EFGH\r\n");

  // Column 1 of the record is drawn at screen column 5, on the sample row as on the ruler below
  // it.
  const int ruler = Shot(11, 5, kStart + "   " + kEnd + " " + kOne + "  " + kStart + "  " + kEnd);
  ASSERT_GE(ruler, 0);
  const size_t r = size_t(ruler);
  EXPECT_EQ(keys.Row(r, 10, 5, 20), "JOHN  X  ABCD   ");
  EXPECT_EQ(keys.Row(r, 8, 6, 15), " Col: 13  ");
  EXPECT_EQ(keys.Row(r, 13, 15, 29), "\u2524 Record: 1   \u251c");
  EXPECT_EQ(keys.Row(r, 13, 47, 69), "\u2524 Record Length: 13   \u251c");
  EXPECT_NE(keys.Row(r, 25).find("Divide Record into Fields"), std::string::npos);
  EXPECT_EQ(keys.Row(r, 21, 42, 58), "F5- Load Settings");
  EXPECT_EQ(keys.cursor_row(), 0);  // hidden again after the screen
  Balanced();
}

TEST_F(ConvertScreenTest, NeededAndAlwaysQuotes) {
  const std::string list = "SMITH, J  PARIS\r\n          ROME \r\n";
  for (bool always : {false, true}) {
    // Written anew for each pass, since the pass before has converted it.
    WriteList(list);
    if (always) keys.Press(kDown);
    keys.Press(kEnter);
    keys.Press(kEnter);
    for (int i = 0; i < 9; ++i) keys.Press(kRight);
    keys.Press(kEnter).Press(kRight).Press(kEnter);
    for (int i = 0; i < 4; ++i) keys.Press(kRight);
    keys.Press(kEnter).Press(kF10).Press("x");
    ConvertFixed();
    // Needed quotes just the value that holds a comma and writes the blank field as nothing;
    // Always quotes the empty value as well.
    EXPECT_EQ(ListBytes(), always ? "\"SMITH, J\",\"PARIS\"\r\n\"\",\"ROME\"\r\n"
                                  : "\"SMITH, J\",PARIS\r\n,ROME\r\n");
  }
}

TEST_F(ConvertScreenTest, SpaceAndDelClearMarks) {
  WriteList("abcdef\r\n");
  keys.Press(kEnter);
  keys.Press(kEnter).Press(kRight).Press(kEnter);  // start 1, end 2
  keys.Press(kLeft).Press(" ");                    // clears 1, moves to 2
  keys.Press(kDel);                                // clears 2
  keys.Press(kF10);                                // no mark: the bell
  keys.Press(kEsc);
  ConvertFixed();
  EXPECT_EQ(Last(11, 5, 10), "      ");
  EXPECT_EQ(keys.bells(), 1);
  EXPECT_EQ(ListBytes(), "abcdef\r\n");
  Balanced();
}

TEST_F(ConvertScreenTest, AFaultyRulerIsNamedWithItsColumn) {
  WriteList("abcd\r\n");
  keys.Press(kEnter);
  keys.Press(kEnter).Press(kRight).Press(kRight).Press(kRight);  // start 1
  // Field 1 is still open at column 4, so the round begins with the end mark and the third Enter
  // makes a second start. That start comes before any end and is never closed, which gives the two
  // messages, both at offset 4.
  keys.Press(kEnter).Press(kEnter).Press(kEnter);                // 4: end, one, start
  keys.Press(kF10).Press("x").Press("x");                        // two messages
  keys.Press(kEsc);
  ConvertFixed();
  EXPECT_TRUE(Shown("Start of field before end of previous, Offset 4"));
  EXPECT_TRUE(Shown("End of record within field, Offset 4"));
  EXPECT_EQ(ListBytes(), "abcd\r\n");
  Balanced();
}

TEST_F(ConvertScreenTest, ATypedRecordSizeForAListWithoutLineEnds) {
  std::string list;
  for (int i = 0; i < 10; ++i) list += std::string(100, char('a' + i));
  WriteList(list);
  keys.Type("0").Press(kEnter);     // refused: asked again
  keys.Type("5000").Press(kEnter);  // refused
  keys.Type("100").Press(kEnter);
  keys.Press(kEnter);                            // Needed
  // Nine steps lead from record 1 to record 10, the block of "j". The tenth key rings the only
  // bell, so the refused sizes ring none.
  for (int i = 0; i < 10; ++i) keys.Press(kF8);  // 9 steps, then a buzz
  keys.Press(kEsc);
  ConvertFixed();
  EXPECT_NE(keys.Row(0, 25).find("Enter Record Length or Press F5 to Pick Settings File"),
            std::string::npos);
  EXPECT_EQ(keys.Row(0, 10, 11, 25), "Record Size   :");
  EXPECT_EQ(Last(13, 15, 29), "\u2524 Record: 10  \u251c");
  EXPECT_EQ(Last(10, 5, 8), "jjjj");
  EXPECT_EQ(Last(13, 47, 69), "\u2524 Record Length: 100  \u251c");
  EXPECT_EQ(keys.bells(), 1);
  EXPECT_EQ(ListBytes(), list);
  Balanced();
}

TEST_F(ConvertScreenTest, ARecordWiderThanTheRulerStaysInsideItsWindow) {
  WriteList(std::string(100, 'A') + "\r\n" + std::string(100, 'B') + "\r\n");
  keys.Press(kEnter).Press(kEsc);  // Needed, then leave the ruler
  ConvertFixed();
  // The window has room for 71 of the 100 letters, in columns 5 to 75.
  const int shown = Shot(10, 5, std::string(71, 'A'));
  ASSERT_GE(shown, 0);
  const size_t r = size_t(shown);
  EXPECT_EQ(keys.Row(r, 10, 76, 76), "\u2502");  // the window's right border
  EXPECT_EQ(keys.Row(r, 11, 76, 76), "\u2502");
  // Letters running on past the end of row 10 would show at the start of this one.
  EXPECT_EQ(keys.Row(r, 11, 1, 4).find('A'), std::string::npos);
}

TEST_F(ConvertScreenTest, EscAtTheRecordSizeLeaves) {
  WriteList("abcdef");
  keys.Press(kEsc);
  ConvertFixed();
  Balanced();
}

TEST_F(ConvertScreenTest, SavedMarksLoadWithTheirLengthAndARecordLengthThatDiffersIsNamed) {
  WriteList("abcdef\r\n");
  keys.Press(kEnter).Press(kEnter).Press(kRight).Press(kEnter);  // 1-2
  keys.Press(kF6).Type("two").Press(kEnter);
  keys.Press(kEsc);
  ConvertFixed();
  // The blanks after the last mark are saved too, so that the ruler is as long as the record.
  EXPECT_EQ(TempDir::Read(dir / "two.FMT"), "\" 6/\x10\x11    \"\r\n");

  // Four columns against records of 6: one column, a field of two, one column, which cut "abcd"
  // into a, bc and d.
  TempDir::Write(dir / "two.FMT", "\" 4/\x12\x10\x11\x12\"\r\n");
  keys.snapshots.clear();
  keys.Press(kEnter);
  keys.Press(kF5).Press(kEnter).Press(kEsc);  // CONVERT_RECDIFF, then set up again
  keys.Press(kEnter);                         // Needed
  keys.Press(kF10).Press("x").Press("x");     // FINISHED, then the message on the cut record
  ConvertFixed();
  EXPECT_TRUE(Shown("Length differs."));
  EXPECT_GE(Shot(13, 47, "\u2524 Record Length: 4    \u251c"), 0);
  // The record is read up to its line end and cut to 4 bytes: "abcd".
  EXPECT_EQ(ListBytes(), "a,bc,d\r\n");
  EXPECT_TRUE(Shown("Records cut (bytes past the record length): 1"));
  Balanced();
}

TEST_F(ConvertScreenTest, EscInTheKeepQuestionSetsTheScreenUpAgain) {
  // Makes F10 ask about a backup first, which gives the Esc below a question to answer.
  OfferBackup = true;
  WriteList("abcdef\r\nghijkl\r\n");
  keys.Press(kEnter).Press(kF8);                   // sample 2
  keys.Press(kEnter).Press(kEnter).Press(kEnter);  // start, end, one column
  keys.Press(kF10).Press(kEsc);                    // Esc in KEEP_BKU
  keys.Press(kEnter);                              // DELIMITED_QUOTES again
  keys.Press(kEsc);
  ConvertFixed();
  // Setting up again goes back to the first record, although F8 had moved on to the second, but it
  // must not cost the user the marks.
  EXPECT_EQ(Last(13, 15, 29), "\u2524 Record: 1   \u251c");  // back to sample 1
  EXPECT_EQ(Last(11, 5, 6), kOne + " ");                     // the ruler kept
  EXPECT_EQ(ListBytes(), "abcdef\r\nghijkl\r\n");
  Balanced();
}

// ---- both ways

TEST_F(ConvertScreenTest, ToFixedAndBackWithTheSameLayoutFile) {
  const std::string list = "Smith,J,\"Paris, FR\",75\r\n\"Jones\",,Rome,1\r\n";
  WriteList(list);
  keys.Press(kDown).Press(kEnter);             // No Line End
  keys.Press(kF3).Press(kDown).Press(kEnter);  // AutoSize, Include
  keys.Press(kF6).Type("layout").Press(kEnter);
  keys.Press(kF10).Press("x");
  ConvertDelimited();
  // The widths with the header included are Smith 5, J 1, "Paris, FR" 9 without its quotes, and 75
  // 2; no line ends are added.
  ASSERT_EQ(ListBytes().size(), 2u * (5 + 1 + 9 + 2));

  // The list now has no line ends, so the screen asks for a record size. The file supplies the
  // marks along with it, and F10 can follow without any being placed.
  keys.Press(kF5).Press(kEnter);  // the record size from layout.FMT
  keys.Press(kEnter);             // Needed
  keys.Press(kF10).Press("x");
  ConvertFixed();
  // Jones comes back without its quotes: they were dropped on the way to fixed, and Needed puts
  // them only where a value calls for them.
  EXPECT_EQ(ListBytes(), "Smith,J,\"Paris, FR\",75\r\nJones,,Rome,1\r\n");
  Balanced();
}

}  // namespace
}  // namespace tabrook
