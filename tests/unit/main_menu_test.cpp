#include "control/main_menu.h"

#include <vector>

#include "platform/console.h"
#include "screen/background.h"
#include "screen/menu_table.h"
#include "screen/primitives.h"
#include "test_support.h"

namespace tabrook {
namespace {

const std::string kEnter(1, key::kEnter), kEsc(1, key::kEsc);

// The main menu over operations that only note that they ran.
class MainMenuTest : public ScreenTest {
 protected:
  MainMenuTest() {
    LoadMenuTable();
    DrawBackground();
    for (int i = 0; i < 6; ++i) operations[i] = [this, i] { ran.push_back(i + 1); };
  }

  // Runs the loop until the script runs out (the menu is left on screen).
  void RunUntilKeysRunOut() {
    try {
      MainMenu(operations);
      ADD_FAILURE() << "the main menu returned";
    } catch (const ScriptExhausted&) {
    }
  }

  MainOperations operations;
  std::vector<int> ran;
};

TEST_F(MainMenuTest, HighlightAfterEachChoice) {
  console.Press(kEnter);            // Translate is highlighted on entry
  console.Press(kEnter);            // and stays after Translate
  console.Type("v").Press(kEnter);  // Verify stays
  console.Type("f").Press(kEnter);
  console.Type("c").Press(kEnter);
  console.Type("d").Press(kEnter);
  console.Type("s").Press(kEnter);    // after Switch: Translate
  console.Type("q").Press(kEnter);    // Quit, Remain: Switch
  console.Press(kEnter);              // Switch
  console.Press(kEnter);              // after Switch: Translate
  console.Press(kEsc).Press(kEsc);    // Esc, then Esc in QUIT: Switch
  console.Press(kEnter);              // Switch
  console.Press(kEsc).Press(kEnter);  // Esc, then Remain: Switch
  console.Press(kEnter);              // Switch
  console.Type("Q").Type("e");        // Quit, Exit
  MainMenu(operations);
  EXPECT_EQ(ran, (std::vector<int>{2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 1, 2, 1, 2, 1, 1}));
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_EQ(ScreenStackDepth(), 0);
  EXPECT_EQ(ValueStackDepth(), 0);
}

TEST_F(MainMenuTest, QOpensTheQuitMenuAtOnceWithRemainHighlighted) {
  console.Type("q");
  RunUntilKeysRunOut();
  EXPECT_EQ(RowText(11, 67, 74), " Remain ");
  EXPECT_EQ(AttrAt(11, 67), HighlightColour);
  EXPECT_EQ(AttrAt(12, 67), WindowText);
  EXPECT_EQ(HelpTag, "QUIT");
  // Over the dimmed main menu, kept on the screen stack.
  EXPECT_EQ(RowText(5, 36, 44), "MAIN MENU");
  EXPECT_EQ(AttrAt(8, 8), DimText);
  EXPECT_EQ(ScreenStackDepth(), 1);
  EXPECT_TRUE(ran.empty());
}

TEST_F(MainMenuTest, EscAsksTheQuitQuestionAndExitLeaves) {
  console.Press(kEsc).Press(ExtendedKey(key::kDown)).Press(kEnter);
  MainMenu(operations);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(MainMenuTest, TheMenuComesBackExactlyWhateverTheOperationDrew) {
  RunUntilKeysRunOut();
  const ScreenBuffer menu = VideoMemory();

  VideoMemory().fill(Cell{});
  DrawBackground();
  int screens = -1, values = -1, dimmed = -1;
  operations[1] = [&] {
    screens = ScreenStackDepth();
    values = ValueStackDepth();
    dimmed = AttrAt(8, 8);
    PrintRepeat('X', 2000, 1, 1, 0x4F);
    HelpTag = "SOMETHING_ELSE";
  };
  console.Press(kEnter);
  RunUntilKeysRunOut();
  EXPECT_EQ(screens, 1);
  EXPECT_EQ(values, 1);
  EXPECT_EQ(dimmed, DimText);
  EXPECT_TRUE(VideoMemory() == menu) << ScreenText();
  EXPECT_EQ(HelpTag, "MAIN");
}

TEST_F(MainMenuTest, QuitMenuAnswers) {
  struct Case {
    std::string key;
    bool quit;
  };
  for (const Case& c : {Case{"e", true}, Case{"E", true}, Case{"r", false}, Case{kEnter, false},
                        Case{kEsc, false}}) {
    console.Press(c.key);
    bool quit = !c.quit;
    QuitMenu(quit);
    EXPECT_EQ(quit, c.quit) << c.key;
  }
}

}  // namespace
}  // namespace tabrook
