/*
 * Runs the phone filter's whole screen on queued keys against a small list file, then checks the
 * snapshots of the screen and the bytes of the list. The keys have to be queued before
 * PhoneOperation is called, in the order the screen asks for them: pick the field, set the format
 * and perhaps the style, start with F10, then close the last window. A second route saves the
 * settings to a file and loads them back.
 */
#include "filters/phone_screen.h"

#include <string>

#include "filter_screen_fixture.h"
#include "filters/phone_format.h"

namespace tabrook {
namespace {

class PhoneScreenTest : public FilterScreenTest {
 protected:
  // Picks field 2 and draws the format ([A]) [P]-[S] x[X] in the dialog.
  void PickAndDrawUsual() {
    keys.Press(kDown).Press(kEnter);
    keys.Press("1").Press(kEnter);  // Enter Format
    keys.Type("(").Press(key::kAltA).Type(") ").Press(key::kAltP).Type("-").Press(key::kAltS);
    keys.Type(" x").Press(key::kAltX).Press(kEnter);
  }
  // Dee has no phone field at all, which shows how short records are filled. The heading line
  // counts as read, so a run reports 5 records.
  const std::string kList =
      "name,phone\r\nAnn,206-555-1212\r\nBob,1 (800) 555 1212 ext 45\r\nCy,555-1212\r\nDee\r\n";
};

TEST_F(PhoneScreenTest, ADrawnFormatRewritesThePickedFieldHard) {
  WriteList(kList);
  HelpTag = "FILTER";
  PickAndDrawUsual();
  keys.Press(kF8).Press(kF10).Press("x");
  PhoneOperation();

  EXPECT_NE(keys.Row(0, 1).find("SELECT_FIELD"), std::string::npos);  // the picker first
  const int set = Shot(8, 42, "1) Format :  *DISABLED*         ");
  // A negative index means that no snapshot matched. The test has to stop here, since size_t(set)
  // would turn it into a huge index below.
  ASSERT_GE(set, 0);
  EXPECT_NE(keys.Row(size_t(set), 1).find("FILTER_PHONE"), std::string::npos);
  EXPECT_EQ(keys.Row(size_t(set), 10, 42, 73), "2) Output :  Hard Format        ");
  EXPECT_NE(keys.Row(size_t(set), 25).find("Define Settings By Pressing '1' thru '2'"),
            std::string::npos);
  const int drawn = Shot(8, 55, "(A) P-S xX          ");
  ASSERT_GE(drawn, 0);
  // Markers are drawn as letters, so in xX the colour is what tells a marker from typed text.
  EXPECT_EQ(keys.At(size_t(drawn), 8, 56).attr, HighlightColour);
  EXPECT_EQ(keys.At(size_t(drawn), 8, 55).attr, WindowText);
  const int sample = Shot(24, 14, "\u2524 Record: 2   \u251c", drawn);
  ASSERT_GE(sample, 0);
  EXPECT_EQ(keys.Row(size_t(sample), 4, 2, 17), "(206) 555-1212 x");
  EXPECT_EQ(keys.At(size_t(sample), 4, 2).attr, HighlightColour);

  EXPECT_EQ(ListBytes(),
            "name,phone\r\nAnn,(206) 555-1212 x\r\nBob,(800) 555-1212 x45\r\n"
            "Cy,(   ) 555-1212 x\r\nDee,(   )    -     x\r\n");
  EXPECT_GE(Shot(10, 15, "Records Read : 5       Records Changed : 4 "), 0);
  EXPECT_EQ(HelpTag, "FILTER");
  EXPECT_EQ(keys.KeysLeft(), 0u);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(PhoneScreenTest, SoftStyleAndEscInTheOutputMenuKeepsIt) {
  WriteList(kList);
  PickAndDrawUsual();
  // The second 2 opens the output menu again and Esc leaves it without a choice, so the soft style
  // picked before must still stand.
  keys.Press("2").Type("s").Press("2").Press(kEsc);
  keys.Press(kF10).Press("x");
  PhoneOperation();
  EXPECT_GE(Shot(10, 55, "Soft Format         ", int(keys.snapshots.size()) - 2), 0);
  EXPECT_EQ(ListBytes(),
            "name,phone\r\nAnn,(206) 555-1212\r\nBob,(800) 555-1212 x45\r\n"
            "Cy,555-1212\r\nDee,\r\n");
}

// The numbers pass through unchanged, but Dee still gains an empty second field. That one record
// is the whole count of changes.
TEST_F(PhoneScreenTest, WithTheFormatDisabledOnlyShortRecordsChange) {
  WriteList(kList);
  keys.Press(kDown).Press(kEnter);
  keys.Press("1").Press(kEnter).Press(kEsc);  // the dialog left at once: still disabled
  keys.Press("1").Type("d");                  // Disable
  keys.Press(kF10).Press("x");
  PhoneOperation();
  EXPECT_EQ(ListBytes(),
            "name,phone\r\nAnn,206-555-1212\r\nBob,1 (800) 555 1212 ext 45\r\n"
            "Cy,555-1212\r\nDee,\r\n");
  EXPECT_GE(Shot(10, 15, "Records Read : 5       Records Changed : 1 "), 0);
}

TEST_F(PhoneScreenTest, SavedSettingsLoadBack) {
  WriteList(kList);
  PickAndDrawUsual();
  keys.Press("2").Type("s");
  keys.Press(kF6).Type("tel").Press(kEnter).Press(kEsc);
  PhoneOperation();
  const std::string format = std::string("(") + kAreaMarker + ") " + kPrefixMarker + "-" +
                             kSuffixMarker + " x" + kExtensionMarker;
  EXPECT_EQ(TempDir::Read(dir / "tel.FLP"), "\"" + format + "\"\r\n\"Soft Format\"\r\n");

  // Without this the settings drawn during the first call would satisfy the two searches below.
  // That call ended with Esc and not with a run, so the list still holds its original numbers.
  keys.snapshots.clear();
  keys.Press(kDown).Press(kEnter).Press(kF5).Press(kEnter).Press(kF10).Press("x");
  PhoneOperation();
  EXPECT_GE(Shot(8, 55, "(A) P-S xX          "), 0);
  EXPECT_GE(Shot(10, 55, "Soft Format         "), 0);
  EXPECT_EQ(ListBytes(),
            "name,phone\r\nAnn,(206) 555-1212\r\nBob,(800) 555-1212 x45\r\n"
            "Cy,555-1212\r\nDee,\r\n");
}

TEST_F(PhoneScreenTest, ALoadedFormatThatIsNoValidFormatIsRefused) {
  WriteList(kList);
  TempDir::Write(dir / "bad.FLP",
                 std::string("\"") + kSuffixMarker + kPrefixMarker + "\"\r\n\"Sideways\"\r\n");
  keys.Press(kDown).Press(kEnter);
  keys.Press(kF5).Press(kEnter).Press("x");  // the message
  keys.Press(kF10).Press("x");
  PhoneOperation();
  EXPECT_TRUE(Shown("bad.FLP line 1: no format that the format dialog could draw"));
  // Nothing of the file is taken.
  EXPECT_GE(Shot(8, 55, "*DISABLED*          "), 0);
  EXPECT_GE(Shot(10, 55, "Hard Format         "), 0);
  EXPECT_EQ(ListBytes(),
            "name,phone\r\nAnn,206-555-1212\r\nBob,1 (800) 555 1212 ext 45\r\n"
            "Cy,555-1212\r\nDee,\r\n");
}

}  // namespace
}  // namespace tabrook
