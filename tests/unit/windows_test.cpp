/*
 * Draws windows, shadows and title bars into the text screen and checks single cells for character
 * and attribute. The coordinates given to OpenWindow are those of the interior, so the frame is
 * expected one cell further out on each side. Later tests cover the stacks that save screens and
 * values around a window. Settings such as ListName, HelpTag and GrowWindows are globals that the
 * drawing code reads, so they are set before the call.
 */
#include "screen/windows.h"

#include "screen/background.h"
#include "screen/fatal.h"
#include "screen/primitives.h"
#include "test_support.h"

namespace tabrook {
namespace {

using WindowTest = ScreenTest;

TEST_F(WindowTest, CornersStandOneCellOutsideTheInterior) {
  OpenWindow(10, 15, 15, 65, 1, 15, 0, 0, 0, -1, "");
  EXPECT_EQ(CharAt(9, 14), 0xDA);
  EXPECT_EQ(CharAt(9, 66), 0xBF);
  EXPECT_EQ(CharAt(16, 14), 0xC0);
  EXPECT_EQ(CharAt(16, 66), 0xD9);
  EXPECT_EQ(CharAt(12, 14), 0xB3);
  EXPECT_EQ(AttrAt(12, 40), 15);
}

// Styles 0 and 7 both give blank corners, yet the frame cells still get the window's attribute: 1
// * 16 + 15 = 31.
TEST_F(WindowTest, BorderStylesAndOutOfRangeStyleIsBlank) {
  const int corners[5] = {' ', 0xC9, 0xD6, 0xD5, ' '};
  const int styles[5] = {0, 2, 3, 4, 7};
  for (int i = 0; i < 5; ++i) {
    OpenWindow(5, 5, 6, 20, styles[i], 15, 1, 0, 0, -1, "");
    EXPECT_EQ(CharAt(4, 4), corners[i]) << "style " << styles[i];
    EXPECT_EQ(AttrAt(4, 4), 31);
  }
}

// The interior of columns 10-14 is 5 wide, which leaves 5 - 3 = 2 characters: "AB" fits, while
// "ABC" is dropped whole instead of being cut.
TEST_F(WindowTest, TitleFitsOnlyWithinWidthLessThree) {
  OpenWindow(5, 10, 6, 29, 1, 15, 0, 0, 0, -1, "ABCDEF");
  EXPECT_EQ(RowText(4, 9, 30), "┌[ABCDEF]────────────┐");
  OpenWindow(10, 10, 11, 14, 1, 15, 0, 0, 0, -1, "AB");
  EXPECT_EQ(RowText(9, 9, 15), "┌[AB]─┐");
  OpenWindow(15, 10, 16, 14, 1, 15, 0, 0, 0, -1, "ABC");
  EXPECT_EQ(RowText(14, 9, 15), "┌─────┐");
}

// A title attribute of 4 is a foreground set on the window's background 1, but 112 (7 * 16 + 0) is
// used as a complete attribute. The value -1 in other tests asks for no title colour.
TEST_F(WindowTest, TitleAttributeSecondPass) {
  OpenWindow(5, 10, 6, 29, 1, 15, 1, 0, 0, 4, "TITLE");
  EXPECT_EQ(AttrAt(4, 10), 31);  // the "[" keeps the window colour
  EXPECT_EQ(AttrAt(4, 11), MakeAttr(4, 1));
  EXPECT_EQ(AttrAt(4, 16), 31);  // and so does the "]"
  OpenWindow(10, 10, 11, 29, 1, 15, 1, 0, 0, 112, "TITLE");
  EXPECT_EQ(AttrAt(9, 11), 112);
}

TEST_F(WindowTest, ShadowKinds) {
  // All 80 x 25 cells are filled first, so that a shadow that replaces characters can be told from
  // one that only recolours them.
  PrintRepeat('x', 2000, 1, 1, 7);
  OpenWindow(10, 20, 12, 30, 1, 15, 0, 0, 9, -1, "");
  EXPECT_EQ(CharAt(10, 17), 0xB0);
  EXPECT_EQ(CharAt(13, 18), 0xB0);
  EXPECT_EQ(AttrAt(14, 17), 9);
  EXPECT_EQ(CharAt(14, 29), 0xB0);  // to column R - 1
  EXPECT_EQ(CharAt(14, 30), 'x');

  // Kind -2 keeps the characters below and sets their attribute to 8, here to the left; -3 does
  // the same to the right.
  OpenWindow(3, 40, 4, 50, 1, 15, 0, 0, -2, -1, "");
  EXPECT_EQ(CharAt(3, 37), 'x');
  EXPECT_EQ(AttrAt(3, 37), 8);
  EXPECT_EQ(AttrAt(6, 49), 8);

  OpenWindow(18, 40, 19, 50, 1, 15, 0, 0, -3, -1, "");
  EXPECT_EQ(AttrAt(18, 52), 8);
  EXPECT_EQ(AttrAt(21, 41), 8);
  EXPECT_EQ(AttrAt(18, 37), 7);
}

// The frame already takes up rows 1-25 and columns 1-80, so the shadow would fall in row 26 and
// left of column 1 and has to be clipped.
TEST_F(WindowTest, ShadowAtTheScreenEdgeStaysOnTheScreen) {
  OpenWindow(2, 2, 24, 79, 1, 15, 0, 0, 9, -1, "");
  OpenWindow(2, 2, 24, 79, 1, 15, 0, 0, -1, -1, "");
  EXPECT_EQ(CharAt(1, 1), 0xDA);
}

TEST_F(WindowTest, GrowingFullWidthWindowTakesThirteenSteps) {
  GrowWindows = true;
  // Only the difference counts, as the console may have presented screens before.
  const int before = console.presents();
  OpenWindow(3, 2, 23, 79, 1, 15, 0, 1, 0, -1, "");
  EXPECT_EQ(console.presents() - before, 13);
  EXPECT_EQ(CharAt(2, 1), 0xDA);
  EXPECT_EQ(CharAt(24, 80), 0xD9);
}

// The window reaches only the image buffer; the visible screen stays blank until ShowImage.
TEST_F(WindowTest, ImageWindowDrawsOffScreen) {
  ClearImage(7);
  ImageWindow(5, 5, 6, 20, 2, 15, 0, 1, 0, -1, "");
  EXPECT_EQ(ScreenImage()[CellIndex(4, 4)].ch, 0xC9);
  EXPECT_EQ(CharAt(4, 4), ' ');
  ShowImage();
  EXPECT_EQ(CharAt(4, 4), 0xC9);
}

// Dimming picks cells by their attribute, so highlighted text and the title bar keep their
// colours.
TEST_F(WindowTest, DimChangesOnlyWindowTextCells) {
  ListName = "names";
  ListExt = ".txt";
  DrawBackground();
  PrintAt("menu", 8, 8, WindowText);
  PrintAt("chosen", 8, 20, HighlightColour);
  DimScreen();
  EXPECT_EQ(AttrAt(8, 8), DimText);
  EXPECT_EQ(AttrAt(8, 20), HighlightColour);
  EXPECT_EQ(AttrAt(1, 1), HighlightColour);
  EXPECT_EQ(RowText(1, 1, 11), " names.txt ");
}

// The screen is saved before it is dimmed, and pushes and pops in between must balance, or
// PopState would take the wrong value.
TEST_F(WindowTest, PushStateAndPopStateRestoreScreenAndValue) {
  PrintAt("menu", 8, 8, WindowText);
  const ScreenBuffer before = VideoMemory();
  PushState(3);
  EXPECT_EQ(AttrAt(8, 8), DimText);
  for (int i = 0; i < 5; ++i) push(i);
  pushscr();
  popscr();
  for (int i = 0, v; i < 5; ++i) pop(v);
  int value = 0;
  PopState(value);
  EXPECT_EQ(value, 3);
  EXPECT_TRUE(VideoMemory() == before);
}

// Ten screens and a hundred values are the limits. The inner catch checks the message and throws
// again so that EXPECT_THROW still sees the exception.
TEST_F(WindowTest, StackOverflowAndUnderflowEndTheProgram) {
  for (int i = 0; i < 10; ++i) pushscr();
  EXPECT_THROW(
      try { pushscr(); } catch (const ProgramEnd& e) {
        EXPECT_STREQ(e.what(), "stack overflow in pushscr.");
        throw;
      },
      ProgramEnd);
  ResetStacks();
  int v;
  EXPECT_THROW(
      try { popscr(); } catch (const ProgramEnd& e) {
        EXPECT_STREQ(e.what(), "stack underflow in popscr");
        throw;
      },
      ProgramEnd);
  for (int i = 0; i < 100; ++i) push(i);
  EXPECT_THROW(push(1), ProgramEnd);
  ResetStacks();
  EXPECT_THROW(pop(v), ProgramEnd);
}

// The 18 characters of the tag and a blank on each side fill columns 61-80.
TEST_F(WindowTest, TitleBarTagEndsInColumn80) {
  HelpTag = "OVERWRITE_SETTINGS";
  DrawTitleBar();
  EXPECT_EQ(RowText(1, 61, 80), " OVERWRITE_SETTINGS ");
  EXPECT_EQ(RowText(1, 34, 42), " Tabrook ");
  EXPECT_EQ(AttrAt(1, 34), TitleColour);
  EXPECT_EQ(CharAt(1, 1), 0xDB);  // no list: no name
  EXPECT_EQ(console.window_title(), "Tabrook - OVERWRITE_SETTINGS");
}

// Columns 1-33 leave 31 characters between two blanks: 13 from the start, "~", and the last 17, so
// the extension stays visible.
TEST_F(WindowTest, ALongListNameEndsBeforeTheProgramsNameAndIsWholeInTheWindowTitle) {
  ListName = "customer_addresses_of_the_northern_region_2024";
  ListExt = ".txt";
  HelpTag = "MAIN";
  DrawTitleBar();
  EXPECT_EQ(RowText(1, 1, 33), " customer_addr~n_region_2024.txt ");
  EXPECT_EQ(RowText(1, 34, 42), " Tabrook ");
  EXPECT_EQ(console.window_title(),
            "customer_addresses_of_the_northern_region_2024.txt - Tabrook - MAIN");
}

}  // namespace
}  // namespace tabrook
