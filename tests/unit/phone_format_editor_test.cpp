/*
 * Tests the entry of a phone format, a line of up to twenty places that mixes plain text with
 * one-byte markers for area code, prefix, suffix and extension. Keys are queued on a scripted
 * console first, then the line editor or the whole dialog is called and uses them up. The checks
 * cover the returned format, the colours and text drawn, the bells rung and the help tag left
 * behind.
 */
#include "filters/phone_format_editor.h"

#include <string>

#include "filters/phone_format.h"
#include "globals/globals.h"
#include "screen/menu_table.h"
#include "screen/primitives.h"
#include "snapshot_console.h"
#include "test_support.h"

namespace tabrook {
namespace {

const std::string kEnter(1, key::kEnter), kEsc(1, key::kEsc), kBack(1, key::kBackspace);
// Ten bytes, since each marker takes a single place, so it fills half of a twenty-place line.
const std::string kUsual = std::string("(") + kAreaMarker + ") " + kPrefixMarker + "-" +
                           kSuffixMarker + " x" + kExtensionMarker;

class FormatEditorTest : public ScreenTest {
 protected:
  FormatEditorTest() {
    LoadMenuTable();
    SetColourScheme(true);
  }
  // Keys that draw the usual format ([A]) [P]-[S] x[X].
  void TypeUsual(ScriptedConsole& c) {
    c.Type("(").Press(key::kAltA).Type(") ").Press(key::kAltP).Type("-").Press(key::kAltS);
    c.Type(" x").Press(key::kAltX);
  }
  // Unused places hold kEmptyPosition, so an expected buffer is the text plus enough of these to
  // make twenty.
  std::string Empty(size_t n) const { return std::string(n, kEmptyPosition); }
};

TEST_F(FormatEditorTest, ShowsMarkersAsHighlightedLettersAndEmptyPlacesAsUnderscores) {
  // The first byte lands in column 20, so the area marker is at 21, the prefix at 24 and the first
  // empty place at 30.
  ShowPhoneFormat(9, 20, kUsual + Empty(2) + "\x7F");
  EXPECT_EQ(RowText(9, 20, 32), "(A) P-S xX__\u2302");
  EXPECT_EQ(AttrAt(9, 20), WindowText);
  EXPECT_EQ(AttrAt(9, 21), HighlightColour);
  EXPECT_EQ(AttrAt(9, 24), HighlightColour);
  EXPECT_EQ(AttrAt(9, 25), WindowText);
  EXPECT_EQ(AttrAt(9, 30), WindowText);  // "_"
}

TEST_F(FormatEditorTest, MarkersOnceEachBackspaceFromTheEndAndNoMoreThanTwenty) {
  std::string buffer = "junk";
  TypeUsual(console);
  console.Press(key::kAltP);                             // a second prefix: bell
  console.Press(kBack).Press(kBack).Press(key::kAltX);   // X removed, typed again
  console.Press(ExtendedKey(key::kLeft)).Press(kEnter);  // other keys do nothing
  // The last argument false drops the old text, so "junk" is gone; true keeps it for further
  // typing. The result is false after Enter and true after Esc.
  EXPECT_FALSE(EditFormatLine(9, 20, PhoneFormatMarkers(), buffer, false));
  // Two backspaces take X and the plain "x" before it, leaving eight bytes; the new X makes nine,
  // and eleven empty places follow.
  EXPECT_EQ(buffer, std::string("(") + kAreaMarker + ") " + kPrefixMarker + "-" + kSuffixMarker +
                        " " + kExtensionMarker + Empty(11));
  EXPECT_EQ(console.bells(), 1);
  EXPECT_EQ(console.cursor_shape(), CursorShape::kHidden);

  buffer = kUsual + Empty(10);
  console.Type("abcdefghijklm").Press(key::kAltA).Press(kEsc);  // ten fit; A is there already
  EXPECT_TRUE(EditFormatLine(9, 20, PhoneFormatMarkers(), buffer, true));
  // Esc leaves the typed letters in the buffer here; going back to the earlier format is up to the
  // dialog.
  EXPECT_EQ(buffer, kUsual + "abcdefghij");
  EXPECT_EQ(console.bells(), 1);  // no room: the marker key is ignored, no bell
}

TEST_F(FormatEditorTest, TheCursorStandsAfterTheLastByte) {
  std::string buffer = "ab" + Empty(18);
  SnapshotConsole snap;
  snap.Press(kEnter);
  EditFormatLine(9, 20, PhoneFormatMarkers(), buffer, true);
  ASSERT_EQ(snap.snapshots.size(), 1u);
  EXPECT_EQ(snap.Row(0, 9, 20, 23), "ab__");
}

TEST_F(FormatEditorTest, DialogTakesAValidFormat) {
  TypeUsual(console);
  console.Press(kEnter);
  EXPECT_EQ(EditPhoneFormat(kFormatDisabled), kUsual);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(FormatEditorTest, DialogRefusesAnInvalidFormatAndKeepsTheText) {
  SnapshotConsole snap;
  // Set beforehand so that the last check can tell that the dialog, which shows its own tag while
  // open, puts the caller's back.
  HelpTag = "FILTER_PHONE";
  snap.Press(key::kAltS).Type("-").Press(key::kAltP).Press(kEnter);  // S before P
  snap.Press("x");                                                   // closes the message
  snap.Press(kBack).Press(kBack).Press(kBack).Press(key::kAltP).Type("-").Press(key::kAltS);
  snap.Press(kEnter);
  EXPECT_EQ(EditPhoneFormat(kFormatDisabled), std::string() + kPrefixMarker + "-" + kSuffixMarker);
  EXPECT_EQ(snap.bells(), 1);
  // The dialog as drawn, then the message over it, then the text kept.
  EXPECT_EQ(snap.Row(0, 7, 9, 70),
            "Enter Format Below and Press [ENTER] to Continue ( [F1] Help )");
  EXPECT_EQ(snap.Row(0, 15, 25, 54), "[ALT A] = Area Code        (A)");
  // Column 53 is the A between the brackets, drawn in the marker colour.
  EXPECT_EQ(snap.At(0, 15, 53).attr, HighlightColour);
  EXPECT_NE(snap.Row(0, 1).find("ENTER_FMT"), std::string::npos);
  size_t message = 0;
  while (message < snap.snapshots.size() &&
         snap.Row(message, 12).find("Invalid Telephone Format") == std::string::npos)
    ++message;
  // The snapshot after the message is needed below, so the message must not be the last one.
  ASSERT_LT(message + 1, snap.snapshots.size());
  EXPECT_EQ(snap.Row(message + 1, 9, 20, 23), "S-P_");
  EXPECT_EQ(HelpTag, "FILTER_PHONE");
}

TEST_F(FormatEditorTest, EscKeepsTheFormatAndAnEmptyBufferDisables) {
  const std::string current = std::string() + kPrefixMarker + kSuffixMarker;
  TypeUsual(console);
  console.Press(kEsc);
  EXPECT_EQ(EditPhoneFormat(current), current);  // Esc after typing more
  // Two backspaces empty the two-marker format, and an empty line disables it even when left with
  // Esc.
  console.Press(kBack).Press(kBack).Press(kEsc);
  EXPECT_EQ(EditPhoneFormat(current), kFormatDisabled);
  console.Press(kBack).Press(kBack).Press(kEnter);
  EXPECT_EQ(EditPhoneFormat(current), kFormatDisabled);
  console.Press(kEsc);
  EXPECT_EQ(EditPhoneFormat(kFormatDisabled), kFormatDisabled);
}

}  // namespace
}  // namespace tabrook
