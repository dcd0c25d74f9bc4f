/*
 * Drives the opening screen and the whole program with scripted keys, then checks the screen
 * memory, the globals and the bell count. A script that runs out throws ScriptExhausted, which
 * some tests use on purpose to stop at a wait and look at the screen as it stands there. The
 * start-up tests run in a temporary current directory with one list in it, so the keys for the
 * first selection can be fixed.
 */
#include <filesystem>

#include "control/opening_screen.h"
#include "control/program.h"
#include "platform/console.h"
#include "screen/primitives.h"
#include "temp_dir.h"
#include "test_support.h"

namespace tabrook {
namespace {

using OpeningScreenTest = ScreenTest;

TEST_F(OpeningScreenTest, PanelTitleVersionAndPrompt) {
  console.Type("x");
  ShowOpeningScreen();
  EXPECT_EQ(console.KeysLeft(), 0u);
  for (int col = 17; col <= 63; ++col) {
    EXPECT_EQ(CharAt(3, col), 0xDF);
    EXPECT_EQ(CharAt(17, col), 0xDC);
  }
  EXPECT_EQ(CharAt(3, 16), 0xDB);
  EXPECT_EQ(CharAt(17, 64), 0xDB);
  EXPECT_EQ(CharAt(10, 16), 0xDB);
  EXPECT_EQ(CharAt(3, 65), ' ');
  // Attribute 112 is 0x70, black on light grey, and 7 is light grey on black, so the light band
  // reaches column 62 and has ended at 63.
  for (int row = 4; row <= 6; ++row) {
    EXPECT_EQ(AttrAt(row, 18), 112);
    EXPECT_EQ(AttrAt(row, 62), 112);
    EXPECT_EQ(AttrAt(row, 63), 7);
  }
  EXPECT_EQ(RowText(5, 31, 43), "T A B R O O K");
  EXPECT_EQ(RowText(8, 34, 47), " Version 1.71 ");
  EXPECT_EQ(RowText(10, 29, 52), "DATA TRANSLATION UTILITY");
  EXPECT_EQ(AttrAt(10, 29), 15);
  EXPECT_EQ(CharAt(20, 25), '"');
  EXPECT_NE(CharAt(20, 26), ' ');
  EXPECT_EQ(CharAt(21, 25), ' ');  // the second line starts at column 26
  EXPECT_NE(CharAt(21, 26), ' ');
  // Searching for the last non-blank leaves the length of the second line open; only its closing
  // quote is required.
  const std::string second = RowText(21);
  EXPECT_EQ(second[second.find_last_not_of(' ')], '"');
  EXPECT_NE(CharAt(23, 41), ' ');
  EXPECT_EQ(CharAt(23, 40), ' ');
  EXPECT_EQ(RowText(25, 26, 54), "- Press Any Key to Continue -");
  EXPECT_EQ(AttrAt(25, 26), 15);
  EXPECT_EQ(AttrAt(1, 1), 7);
}

TEST_F(OpeningScreenTest, AltMShowsTheStatusWindowAndTheWaitGoesOn) {
  // Alt-M is the only key, so the next wait throws while the status window is still up.
  console.Press(ExtendedKey(key::kAltM));
  EXPECT_THROW(ShowOpeningScreen(), ScriptExhausted);
  EXPECT_NE(RowText(7).find("System Status"), std::string::npos) << ScreenText();
  EXPECT_EQ(RowText(16, 31, 49), "┤Press Esc to Exit├");

  console.Type("x");
  ShowOpeningScreen();
  const ScreenBuffer plain = VideoMemory();

  // Blanked so that nothing left from the plain run can make the comparison below pass.
  VideoMemory().fill(Cell{});
  // Had the "a" closed the status window, the Esc would have ended the opening screen and left the
  // x unread.
  console.Press(ExtendedKey(key::kAltM)).Type("a").Press(std::string(1, key::kEsc)).Type("x");
  ShowOpeningScreen();
  EXPECT_EQ(console.KeysLeft(), 0u);  // the x, not the Esc, ended the wait
  EXPECT_TRUE(VideoMemory() == plain);
}

// The program starts in a directory holding one list, which the first
// selection picks with Enter (Select) and Enter (the list).
class StartupTest : public ScreenTest {
 protected:
  // The initializer saves the old directory before the body changes it.
  StartupTest() : previous_(std::filesystem::current_path()) {
    TempDir::Write(dir_ / "names.txt", "a,b\r\n");
    std::filesystem::current_path(dir_.dir());
  }
  // The body runs before the members are destroyed, so the process has left the temporary
  // directory by the time dir_ goes.
  ~StartupTest() override { std::filesystem::current_path(previous_); }
  void PickTheList() {
    console.Press(std::string(1, key::kEnter)).Press(std::string(1, key::kEnter));
  }

  TempDir dir_;
  std::filesystem::path previous_;
};

// No keys are scripted, so each run stops at its first wait, and the screen there shows which part
// came first.
TEST_F(StartupTest, OpeningScreenComesFirstUnlessQuick) {
  EXPECT_THROW(RunTabrook({}), ScriptExhausted);
  EXPECT_EQ(RowText(5, 31, 43), "T A B R O O K");

  EXPECT_THROW(RunTabrook({"/q"}), ScriptExhausted);
  EXPECT_NE(RowText(5).find("FILES"), std::string::npos);  // the list selection
  EXPECT_EQ(RowText(1, 35, 41), "Tabrook");
}

TEST_F(StartupTest, SessionFromOpeningScreenToTheEnding) {
  console.Type("x");  // the opening screen
  PickTheList();
  console.Press(ExtendedKey(key::kRight)).Type("qe");  // the main menu, then Exit
  EXPECT_EQ(RunTabrook({"/C", "/P2", "/R"}), 0);
  EXPECT_EQ(ListName, "names");
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_EQ(console.bells(), 0);
  EXPECT_TRUE(ColourDisplay);
  EXPECT_EQ(PrinterPort, 2);
  std::string blank;
  for (int row = 1; row <= 25; ++row) blank += std::string(80, ' ') + "\n";
  EXPECT_EQ(ScreenText(), blank);  // the ending clears the screen
}

TEST_F(StartupTest, QuickStartTakesNoKeyForTheOpeningScreen) {
  // Without the opening screen the "x" reaches the main menu and buzzes.
  PickTheList();
  // In the session test above the opening screen takes the same x, and the bell count stays 0.
  console.Type("xqe");
  EXPECT_EQ(RunTabrook({"/Q", "/R"}), 0);
  EXPECT_EQ(console.bells(), 1);
}

}  // namespace
}  // namespace tabrook
