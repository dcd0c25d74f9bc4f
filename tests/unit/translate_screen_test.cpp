// The translate screen and its pairs form driven by keys on list files in a
// directory of their own, which is also the start directory of the settings.

#include "convert/translate_screen.h"

#include <array>
#include <string>
#include <vector>

#include "convert/pairs_form.h"
#include "globals/globals.h"
#include "operation_screen_fixture.h"
#include "platform/console.h"
#include "screen/field_editor.h"
#include "screen/primitives.h"

namespace tabrook {
namespace {

const std::string kDot = "\u2219";  // code 249 as the screen shows it

class TranslateScreenTest : public OperationScreenTest {
 protected:
  TranslateScreenTest()
      : OperationScreenTest({{"BAD_STRUCT", {"No CR-LF in this list."}},
                             {"TRAN_NOCOMMA", {"No commas in Records mode."}}}) {}
};

TEST_F(TranslateScreenTest, LiteralSampleIsTheRawStartAndF7ShowsItTranslated) {
  std::string list;
  for (int i = 0; i < 250; ++i) list += "ab\r\n";  // 1000 bytes
  WriteList(list);
  keys.Type("13,,10,").Press(kEnter).Type("32").Press(kF7).Press(kEsc);
  TranslateScreen(TranslateMode::kLiterally);

  // The first wait: the raw bytes, CR and LF as their screen characters.
  EXPECT_EQ(keys.At(0, 3, 2).ch, 'a');
  EXPECT_EQ(keys.At(0, 3, 4).ch, 13);
  EXPECT_EQ(keys.At(0, 3, 5).ch, 10);
  EXPECT_EQ(keys.At(0, 3, 2).attr, HighlightColour);
  // 798 of the 800 bytes fit the 21 rows of 38; the last row ends "ab\r\nab".
  EXPECT_EQ(keys.At(0, 23, 38).ch, 'a');
  EXPECT_EQ(keys.At(0, 23, 39).ch, 'b');
  EXPECT_EQ(keys.Row(0, 4, 45, 56), "Search For  ");
  EXPECT_EQ(keys.Row(0, 5, 44, 54), "ASCII Value");
  EXPECT_EQ(keys.Row(0, 5, 65, 75), "ASCII Value");
  EXPECT_NE(keys.Row(0, 25).find("Enter ASCII Values (0-255) Delimited By Commas"),
            std::string::npos);
  EXPECT_NE(keys.Row(0, 22).find("F7- Sample Changes"), std::string::npos);

  // After F7: the entry cleaned and the 600 translated bytes of the 800.
  EXPECT_EQ(Last(7, 42, 58), "13,10            ");
  EXPECT_EQ(Last(7, 62, 78), "32               ");
  EXPECT_EQ(Last(3, 2, 39), "ab ab ab ab ab ab ab ab ab ab ab ab ab");
  EXPECT_EQ(Last(18, 2, 39), "ab ab ab ab ab ab ab ab ab ab         ");
  EXPECT_EQ(Last(19, 2, 39), std::string(38, ' '));
  EXPECT_EQ(ListBytes(), list);
  Balanced();
}

TEST_F(TranslateScreenTest, LiteralF10RunsAndLeavesTheScreen) {
  WriteList("a\r\nb\r\n");
  keys.Type("13,10").Press(kEnter).Type("10").Press(kF10).Press("x");  // x closes FINISHED
  TranslateScreen(TranslateMode::kLiterally);
  EXPECT_EQ(ListBytes(), "a\nb\n");
  Balanced();
}

TEST_F(TranslateScreenTest, TypedBlanksSurviveTheTrimmingAsMarkers) {
  WriteList("h\r\nx a y\r\n a\r\nxa y\r\n");
  keys.Type(" a ").Press(kEnter).Type("_").Press(kF10).Press("x");
  TranslateScreen(TranslateMode::kRecords);
  EXPECT_EQ(ListBytes(), "h\r\nx_y\r\n a\r\nxa y\r\n");
  // The form on the second field: the typed blanks held as code 249.
  const int shot = ShotWith(7, kDot + "a" + kDot);
  ASSERT_GE(shot, 0);
  EXPECT_EQ(keys.Row(size_t(shot), 7, 42, 58), kDot + "a" + kDot + std::string(14, ' '));
  EXPECT_EQ(keys.At(size_t(shot), 7, 42).ch, 249);
  EXPECT_NE(keys.Row(size_t(shot), 25).find("Enter Character Strings to Search and Replace"),
            std::string::npos);
  Balanced();
}

TEST_F(TranslateScreenTest, RecordsModeRefusesCommasOncePerField) {
  WriteList("h\r\na\r\n");
  // Two fields hold a comma: F10 and F7 each show the topic twice with a
  // beep and do nothing else (no run, no buzz on sample 1); Esc still leaves.
  keys.Type("a").Press(kEnter).Type("c,d").Press(kEnter).Type("x,y");
  keys.Press(kF10).Press(kEsc).Press(kEsc);
  keys.Press(kF7).Press(kEsc).Press(kEsc).Press(kEsc);
  TranslateScreen(TranslateMode::kRecords);
  EXPECT_EQ(ListBytes(), "h\r\na\r\n");
  EXPECT_TRUE(Shown("No commas in Records mode."));
  EXPECT_EQ(keys.bells(), 4);
  Balanced();
}

TEST_F(TranslateScreenTest, FieldsModeTakesCommasOnThePickedField) {
  WriteList("n,p\r\nAnn,a b\r\nBob,a b\r\n");
  keys.Press(kDown).Press(kEnter);  // field 2 in the picker
  keys.Type(" ").Press(kEnter).Type(",").Press(kF10).Press("x");
  TranslateScreen(TranslateMode::kFields);
  EXPECT_EQ(ListBytes(), "n,p\r\nAnn,a,b\r\nBob,a,b\r\n");
  Balanced();
}

TEST_F(TranslateScreenTest, EscInThePickerLeavesTheScreen) {
  WriteList("n,p\r\nAnn,a b\r\n");
  keys.Press(kEsc);
  TranslateScreen(TranslateMode::kFields);
  EXPECT_EQ(ListBytes(), "n,p\r\nAnn,a b\r\n");
  Balanced();
}

TEST_F(TranslateScreenTest, F10WithoutPairsDoesNothingAndADeclinedRunKeepsTheForm) {
  WriteList("h\r\nab\r\n");
  OfferBackup = true;
  keys.Press(kF10);                                    // no pair: nothing
  keys.Type("a").Press(kEnter).Type("b").Press(kF10);  // the keep question
  keys.Press(kEsc);                                    // declined: the same form again
  keys.Press(kF10).Press(kEnter).Press("x");           // Save, FINISHED
  TranslateScreen(TranslateMode::kRecords);
  EXPECT_EQ(ListBytes(), "h\r\nbb\r\n");
  EXPECT_EQ(TempDir::Read(dir / "names.bku"), "h\r\nab\r\n");
  Balanced();
}

TEST_F(TranslateScreenTest, SamplesTwoOnShowTheChangesAndSampleOneAsRead) {
  WriteList("Mr,Mr\r\nMr,x\r\nMrs,y\r\n");
  keys.Type("^Mr").Press(kEnter).Type("Sir").Press(kF8);
  keys.Press(kF8).Press(kF7).Press(kF7).Press(kF7).Press(kEsc);
  TranslateScreen(TranslateMode::kRecords);
  // Samples 2, 3, 2 and 1 in turn; the third F7 only buzzes.
  const int second = ShotWith(24, "Record: 2 ");
  ASSERT_GE(second, 0);
  EXPECT_EQ(keys.Row(size_t(second), 3, 2, 5), "Sir ");
  EXPECT_EQ(keys.Row(size_t(second), 4, 2, 5), "x   ");
  const int third = ShotWith(24, "Record: 3 ", second);
  ASSERT_GE(third, 0);
  EXPECT_EQ(keys.Row(size_t(third), 3, 2, 5), "Sirs");
  const int back = ShotWith(24, "Record: 1 ", third);
  ASSERT_GE(back, 0);
  EXPECT_GT(back, ShotWith(24, "Record: 2 ", third));
  EXPECT_EQ(keys.Row(size_t(back), 3, 2, 5), "Mr  ");
  EXPECT_EQ(Last(3, 2, 5), "Mr  ");
  EXPECT_EQ(keys.bells(), 1);  // the F7 on record 1
  Balanced();
}

TEST_F(TranslateScreenTest, ARecordsListWithoutCrLfIsRefusedButLiteralTakesIt) {
  WriteList("a\rb\r");  // line ends of CR alone
  keys.Press(kEsc);     // closes the BAD_STRUCT topic
  TranslateScreen(TranslateMode::kRecords);
  EXPECT_TRUE(Shown("No CR-LF in this list."));
  Balanced();

  keys.Type("13").Press(kEnter).Type("13,10").Press(kF10).Press("x");
  TranslateScreen(TranslateMode::kLiterally);
  EXPECT_EQ(ListBytes(), "a\r\nb\r\n");
  Balanced();
}

TEST_F(TranslateScreenTest, SettingsRoundTripWithBlanksAndCommas) {
  WriteList("n\r\n\" x,y \"\r\n");
  keys.Press(kEnter);  // field 1 in the picker
  keys.Type(" x,y ").Press(kEnter).Type("q\"r").Press(kF6).Type("PAIRS").Press(kEnter);
  keys.Press(kEsc);
  TranslateScreen(TranslateMode::kFields);
  std::string expected =
      "\"\xF9x,y\xF9" + std::string(12, ' ') + "\"\r\n\"q\"r" + std::string(14, ' ') + "\"\r\n";
  for (int i = 3; i <= 26; ++i) expected += "\"" + std::string(17, ' ') + "\"\r\n";
  EXPECT_EQ(TempDir::Read(dir / "PAIRS.TRF"), expected);
  Balanced();

  // A new visit starts empty; F5 loads the pairs, which then run.
  keys.snapshots.clear();
  keys.Press(kEnter).Press(kF5).Press(kEnter).Press(kF10).Press("x");
  TranslateScreen(TranslateMode::kFields);
  const int loaded = ShotWith(7, kDot + "x,y" + kDot);
  ASSERT_GE(loaded, 0);
  EXPECT_EQ(keys.Row(size_t(loaded), 7, 62, 78), "q\"r" + std::string(14, ' '));
  EXPECT_EQ(ListBytes(), "n\r\n\"q\"r\"\r\n");
  Balanced();
}

TEST_F(TranslateScreenTest, EditPairsMovesOverTheFormAndGivesTheExitKey) {
  std::array<std::string, kPairFields> fields;
  for (std::string& f : fields) f.assign(kPairFieldWidth, ' ');
  fields[25] = "last";  // a short value is fitted to the field
  int current = 25;
  Locate(2, 3);
  keys.Press(kDown).Press(kDown).Press(kEnter).Press(kUp).Type("z z").Press(ExtendedKey(key::kF2));
  keys.Press(kF7);
  const std::array<int, 2> exits = {-key::kF7, key::kEsc};
  EXPECT_EQ(EditPairs(fields, PairsLayout{}, current, char_class::kAll, "T", exits), -key::kF7);
  EXPECT_EQ(current, 1);  // Down stops at 26, Enter wraps, Up stops at 1, F2 stays
  EXPECT_EQ(fields[0], "z\xF9z" + std::string(14, ' '));
  EXPECT_EQ(fields[25], "last" + std::string(13, ' '));
  EXPECT_EQ(CharAt(7, 42), 'z');
  EXPECT_EQ(AttrAt(7, 42), HighlightColour);
  EXPECT_EQ(RowText(19, 62, 78), "last" + std::string(13, ' '));
  EXPECT_EQ(AttrAt(19, 62), WindowText);
  EXPECT_EQ(CursorRow(), 2);
  EXPECT_EQ(CursorCol(), 3);
}

}  // namespace
}  // namespace tabrook
