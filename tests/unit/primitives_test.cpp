/*
 * Checks the drawing and keyboard primitives against the screen buffer and a scripted console.
 * Rows and columns count from 1 on a screen of 25 by 80.
 */
#include "screen/primitives.h"

#include "screen/help_line.h"
#include "test_support.h"

namespace tabrook {
namespace {

using PrimitivesTest = ScreenTest;

TEST_F(PrimitivesTest, PrintAtWrapsOntoTheNextRowAndStopsAtTheEnd) {
  // Columns 75 to 80 take 6 of the 80 characters, and the other 74 go on in row 2.
  PrintAt(std::string(80, 'a'), 1, 75, 7);
  EXPECT_EQ(RowText(1, 75, 80), "aaaaaa");
  EXPECT_EQ(RowText(2, 1, 74), std::string(74, 'a'));
  EXPECT_EQ(CharAt(2, 75), ' ');
  PrintAt(std::string(10, 'z'), 25, 78, 7);  // nothing past row 25, column 80
  EXPECT_EQ(RowText(25, 78, 80), "zzz");
}

TEST(Attributes, MakeAndSplit) {
  EXPECT_EQ(MakeAttr(15, 1), 31);
  EXPECT_EQ(MakeAttr(8, 0), 8);
  // A foreground above 15 sets the top bit of the attribute: 31 is 15 plus 16, which gives 15 + 1
  // * 16 + 128 = 159.
  EXPECT_EQ(MakeAttr(31, 1), 159);
  int fg, bg;
  SplitAttr(31, fg, bg);
  EXPECT_EQ(fg, 15);
  EXPECT_EQ(bg, 1);
  SplitAttr(159, fg, bg);
  EXPECT_EQ(fg, 31);
  EXPECT_EQ(bg, 1);
}

TEST(Centring, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(CentredColumn(62), 9);
  EXPECT_EQ(CentredColumn(25), 28);  // |12.5 - 40| = 27.5 -> 28
  EXPECT_EQ(CentredColumn(27), 26);  // 26.5 -> 26
  EXPECT_EQ(SignedDecimal(12), " 12");
  EXPECT_EQ(SignedDecimal(-3), "-3");
}

TEST_F(PrimitivesTest, HelpLineLabelCoversALongText) {
  // Centred, the 62 characters run from column 9 to 70. The label fills columns 1 to 10 and hides
  // the first two, so 60 stay visible.
  ShowHelpLine(std::string(62, 'x'));
  EXPECT_EQ(RowText(25, 1, 10), " F1 Help │");
  EXPECT_EQ(RowText(25, 11, 70), std::string(60, 'x'));
  EXPECT_EQ(CharAt(25, 71), ' ');
  EXPECT_EQ(AttrAt(25, 80), HighlightColour);
}

TEST_F(PrimitivesTest, ReadKeyNeverWaitsAndWaitKeyTakesTheNextKey) {
  // A key given with Type arrives when something waits for input, so ReadKey finds nothing yet.
  console.Type("a");
  EXPECT_EQ(ReadKey(), "");
  EXPECT_EQ(WaitKey(), "a");
  EXPECT_THROW(WaitKey(), ScriptExhausted);
}

TEST_F(PrimitivesTest, AltMShowsStatusAndRestoresTheScreen) {
  PrintAt("menu", 8, 8, 15);
  const ScreenBuffer before = VideoMemory();
  console.Press(key::kAltM).Press("x").Press(std::string(1, key::kEsc)).Press("k");
  // ReadKey sees Alt-M, the status window takes x and Esc, and "" comes back.
  console.WaitForInput();
  EXPECT_EQ(ReadKey(), "");
  EXPECT_TRUE(VideoMemory() == before);
  EXPECT_EQ(WaitKey(), "k");
}

TEST_F(PrimitivesTest, FlushKeysDropsOnlyWhatWasTypedAhead) {
  console.TypeAhead("a").Type("b");
  FlushKeys();
  EXPECT_EQ(WaitKey(), "b");
}

}  // namespace
}  // namespace tabrook
