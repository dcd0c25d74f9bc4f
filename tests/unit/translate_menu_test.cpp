// The TRANSLATE and CONVERSION menus: what each choice runs and which choice
// is highlighted when a menu comes back.

#include "convert/translate_menu.h"

#include <string>
#include <vector>

#include "platform/console.h"
#include "screen/background.h"
#include "screen/menu_table.h"
#include "test_support.h"

namespace tabrook {
namespace {

const std::string kEnter(1, key::kEnter), kEsc(1, key::kEsc);

class TranslateMenuTest : public ScreenTest {
 protected:
  TranslateMenuTest() {
    LoadMenuTable();
    DrawBackground();
    actions.delimited_to_fixed = [this] { ran.push_back("to fixed"); };
    actions.fixed_to_delimited = [this] { ran.push_back("to delimited"); };
    actions.translate = [this](TranslateMode mode) {
      ran.push_back(mode == TranslateMode::kLiterally ? "literally"
                    : mode == TranslateMode::kRecords ? "records"
                                                      : "fields");
    };
  }

  // Runs the menus until the script runs out and gives the help line, which
  // shows the description of the highlighted choice.
  std::string HighlightedWhenKeysRunOut() {
    try {
      TranslateMenu(actions);
      ADD_FAILURE() << "the TRANSLATE menu returned";
    } catch (const ScriptExhausted&) {
    }
    return RowText(25);
  }

  TranslateActions actions;
  std::vector<std::string> ran;
};

TEST_F(TranslateMenuTest, LiterallyFirstThenTheLastChoice) {
  EXPECT_NE(HighlightedWhenKeysRunOut().find("Translate Literally using ASCII values"),
            std::string::npos);
  EXPECT_EQ(HelpTag, "TRANSLATE");
  console.Type("r");
  EXPECT_NE(HighlightedWhenKeysRunOut().find("Search and Replace Using Character Strings "),
            std::string::npos);
  EXPECT_EQ(ran, (std::vector<std::string>{"records"}));
}

TEST_F(TranslateMenuTest, EachChoiceRunsItsActionUntilEsc) {
  console.Press(kEnter);            // Literally, highlighted on entry
  console.Type("f").Press(kEnter);  // Fields, and again
  console.Type("c").Press(kEnter);  // Convert: Delimited to Fixed
  console.Type("f");                // Fixed to Delimited
  console.Press(kEsc);              // back to TRANSLATE
  console.Type("l").Press(kEsc);    // Literally, then leave
  TranslateMenu(actions);
  EXPECT_EQ(ran, (std::vector<std::string>{"literally", "fields", "fields", "to fixed",
                                           "to delimited", "literally"}));
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_EQ(ScreenStackDepth(), 0);
  EXPECT_EQ(ValueStackDepth(), 0);
}

TEST_F(TranslateMenuTest, ConversionMenuComesBackOnItsLastChoice) {
  console.Type("c");  // the CONVERSION menu, Delimited to Fixed highlighted
  EXPECT_NE(HighlightedWhenKeysRunOut().find("Convert Comma Delimited to Fixed Field"),
            std::string::npos);
  EXPECT_EQ(HelpTag, "CONVERT");
  ResetStacks();
  console.Type("c").Type("f");  // after the conversion the menu is back on it
  EXPECT_NE(HighlightedWhenKeysRunOut().find("Convert Fixed Field to Comma Delimited"),
            std::string::npos);
  ResetStacks();
  // Entered again from TRANSLATE it starts on its first choice.
  console.Type("c").Type("f").Press(kEsc).Press(kEnter);
  EXPECT_NE(HighlightedWhenKeysRunOut().find("Convert Comma Delimited to Fixed Field"),
            std::string::npos);
  EXPECT_EQ(ran, (std::vector<std::string>{"to delimited", "to delimited"}));
}

}  // namespace
}  // namespace tabrook
