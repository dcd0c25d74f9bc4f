/*
 * Checks the menus: the table they are read from, where each window and choice is drawn, which key
 * gives which result, and what a menu leaves behind. A test queues its keys, calls the menu, and
 * then inspects the returned selection, the video memory, the help tag and the depth of the screen
 * stack. When the queued keys run out while a menu still waits, ScriptExhausted is thrown, and
 * some tests use this to look at a screen in mid-use. Such a throw can leave a saved screen on the
 * stack, so those that go on reset it first.
 */
#include "screen/menu.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "screen/fatal.h"
#include "screen/menu_table.h"
#include "screen/primitives.h"
#include "test_support.h"

namespace tabrook {
namespace {

// The base of the plain and the parameterised menu tests. The table is loaded before each one
// because lookups read it, and a key that is not found ends the program.
class MenuTest : public ScreenTest {
 protected:
  MenuTest() { LoadMenuTable(); }

  // Runs the menu over the keys queued so far and gives the selection.
  int Choose(const std::string& key, int selection) {
    // ShowMenu takes the starting choice and writes its answer into the same variable: a choice
    // counted from 1, or -1 for Esc. The parameter is a copy, so callers can pass constants.
    ShowMenu(key, selection);
    return selection;
  }
};

const std::string kEnter(1, key::kEnter), kEsc(1, key::kEsc);

TEST_F(MenuTest, TableHoldsTwentySixMenusAndSeventyThreeHelpLines) {
  EXPECT_EQ(MenuCount, 26);
  EXPECT_EQ(std::string(menudata[1].ky.data(), 12), "MAIN        ");
  EXPECT_EQ(MenuTitle(1), "MAIN MENU");
  EXPECT_EQ(menudata[1].style, '1');
  EXPECT_EQ(std::string(menudata[20].ky.data(), 12), "OVERWRITE_SE");  // cut to 12
  EXPECT_EQ(MenuTitle(6), "");                                         // QUIT has none
  EXPECT_EQ(MenuChoices(26), "Save,Discard");
  EXPECT_EQ(menudata[26].firstdesc, 72);
  EXPECT_EQ(menudesc[73], "Ignore Backup File");
  EXPECT_EQ(menudesc[74], "");
  int verify = 0;
  FindMenu("VERIFY", verify);
  EXPECT_EQ(menudata[verify].firstdesc, 14);
  EXPECT_EQ(menudesc[15], "View Current .BAD File");
  // The records after the table were never filled.
  const std::array<char, 12> kNeverFilled{};
  EXPECT_EQ(menudata[27].ky, kNeverFilled);
  EXPECT_EQ(menudata[0].ky, kNeverFilled);
}

TEST_F(MenuTest, KeysAreToldApartByTheirFirstTwelveCharacters) {
  int full = 0, cut = 0;
  FindMenu("OVERWRITE_SETTINGS", full);
  FindMenu("OVERWRITE_SE", cut);
  EXPECT_EQ(full, 20);
  EXPECT_EQ(cut, full);
  int last = 0;
  FindMenu("KEEP_BKU", last);
  EXPECT_EQ(last, 26);

  // The title bar and the help tag keep the whole key.
  console.Press(kEnter);
  EXPECT_EQ(Choose("OVERWRITE_SETTINGS", 1), 1);
  EXPECT_EQ(HelpTag, "OVERWRITE_SETTINGS");
  // The 18 characters of the key and a blank on each side fill columns 61 to 80 exactly, so this
  // is the longest key that fits there.
  EXPECT_EQ(RowText(1, 61, 80), " OVERWRITE_SETTINGS ");
  EXPECT_EQ(AttrAt(1, 61), HighlightColour);
}

TEST_F(MenuTest, MissingKeyTellsTheUserAndEndsAfterEnter) {
  console.Type("x").Press(kEnter);
  try {
    Choose("NOPE", 1);
    FAIL() << "the program went on";
  } catch (const ProgramEnd& end) {
    // The key is reported as it was looked up, padded to 12 characters: NOPE and eight blanks.
    EXPECT_EQ(std::string(end.what()),
              "Key (NOPE        ) not found in menudata(index).ky\nIn function FindMenu()");
  }
  EXPECT_EQ(console.KeysLeft(), 0u);  // the x did not end the wait
  // The message has 50 characters, so 30 blanks fill the row to 80.
  EXPECT_EQ(RowText(1),
            "Key (NOPE        ) not found in menudata(index).ky" + std::string(30, ' '));
  EXPECT_EQ(RowText(2, 1, 23), "In function FindMenu() ");
  EXPECT_EQ(RowText(3, 1, 24), "Press Enter to Continue ");
  EXPECT_EQ(RowText(4), std::string(80, ' '));
  EXPECT_EQ(AttrAt(1, 1), 7);
}

TEST_F(MenuTest, MissingKeyIsFatalForLookupsToo) {
  // Each failed lookup waits for its own Enter before it throws, so one is queued for each call.
  // An unknown menu is fatal, whereas an unknown choice of a known menu only gives 0.
  console.Press(kEnter);
  int index = 0;
  EXPECT_THROW(FindMenu("main", index), ProgramEnd);  // keys compare exactly
  console.Press(kEnter);
  EXPECT_THROW(OptionIndex("NO_SUCH_MENU", "Keep"), ProgramEnd);
}

// The column is that of the blank before the text, since the highlight covers a blank on either
// side. Switch at column 8 has its letters in 9 to 14 and its closing blank in 15.
struct Placed {
  int row, col;
  const char* text;
};

// One menu and the place of everything it draws. The border lies one cell outside the interior,
// and title_col is the column of the title's first letter, not of the blank before it.
struct GeometryCase {
  const char* key;
  int selection;
  int top, left, bottom, right;  // the interior
  int top_left, bottom_right;    // border corners
  const char* title;             // "" for none
  int title_col;
  std::vector<Placed> choices;
  const char* help;
};

// GoogleTest finds this through the parameter's namespace and shows the menu's key in its reports
// instead of the raw bytes of the struct.
void PrintTo(const GeometryCase& c, std::ostream* os) {
  *os << c.key;
}

class MenuGeometry : public MenuTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(MenuGeometry, WindowTitleChoicesAndHelpLine) {
  const GeometryCase& c = GetParam();
  // Enter at once returns the starting choice and leaves the window on the screen, where it can be
  // measured.
  console.Press(kEnter);
  EXPECT_EQ(Choose(c.key, c.selection), c.selection);

  EXPECT_EQ(CharAt(c.top - 1, c.left - 1), c.top_left);
  EXPECT_EQ(CharAt(c.bottom + 1, c.right + 1), c.bottom_right);
  EXPECT_EQ(CharAt(c.top - 1, c.right + 2), ' ');  // nothing wider
  EXPECT_EQ(AttrAt(c.top, c.left), WindowText);

  // A title takes the first interior row, and a line below it joins the border on both sides.
  // Without a title that row stays blank and the border runs on unbroken.
  if (*c.title) {
    const std::string title = c.title;
    EXPECT_EQ(RowText(c.top, c.title_col - 1, c.title_col + int(title.size())), " " + title + " ");
    EXPECT_EQ(CharAt(c.top + 1, c.left - 1), 0xC3);
    EXPECT_EQ(CharAt(c.top + 1, c.right + 1), 0xB4);
    std::string line;
    // The line character takes several bytes in UTF-8, so the string is built by appending it once
    // for each column.
    for (int col = c.left; col <= c.right; ++col) line += "─";
    EXPECT_EQ(RowText(c.top + 1, c.left, c.right), line);
  } else {
    EXPECT_EQ(RowText(c.top, c.left, c.right), std::string(c.right - c.left + 1, ' '));
    EXPECT_EQ(CharAt(c.top + 1, c.left - 1), 0xB3);
  }

  for (size_t i = 0; i < c.choices.size(); ++i) {
    const Placed& p = c.choices[i];
    const std::string text = p.text;
    EXPECT_EQ(RowText(p.row, p.col, p.col + int(text.size()) + 1), " " + text + " ") << text;
    // Choices count from 1 while the index counts from 0, so i + 1 is compared with the selection.
    const int attr = int(i) + 1 == c.selection ? HighlightColour : WindowText;
    EXPECT_EQ(AttrAt(p.row, p.col), attr) << text;
    EXPECT_EQ(AttrAt(p.row, p.col + int(text.size()) + 1), attr) << text;
  }
  EXPECT_NE(RowText(25).find(c.help), std::string::npos) << RowText(25);
  EXPECT_EQ(HelpTag, c.key);
  EXPECT_EQ(RowText(1, 35, 41), "Tabrook");
}

// In the upright menus the choices start one row below the top when there is no title, as in QUIT
// (top 10, first choice 11). With a title they start three rows below it, as in CONVERT (4 and 7),
// after the title, the line and a blank row. In the menus laid out across, one free column
// separates the choices: Go covers 7 to 10 and the next begins at 12.
INSTANTIATE_TEST_SUITE_P(
    Layouts, MenuGeometry,
    ::testing::Values(GeometryCase{"MAIN",
                                   2,
                                   5,
                                   6,
                                   10,
                                   74,
                                   0xD5,
                                   0xBE,
                                   "MAIN MENU",
                                   36,
                                   {{8, 8, "Switch"},
                                    {8, 17, "Translate"},
                                    {8, 29, "Verify"},
                                    {8, 38, "Filter"},
                                    {8, 47, "Combine"},
                                    {8, 57, "Divide"},
                                    {8, 66, "Quit"}},
                                   "Search/Replace or Convert Fixed Field <=> Delimited"},
                      GeometryCase{"QUIT",
                                   1,
                                   10,
                                   65,
                                   13,
                                   78,
                                   0xDA,
                                   0xD9,
                                   "",
                                   0,
                                   {{11, 67, "Remain"}, {12, 67, "Exit"}},
                                   "Continue Working With Tabrook, Do Not Exit"},
                      GeometryCase{"CONVERT",
                                   2,
                                   4,
                                   40,
                                   9,
                                   63,
                                   0xDA,
                                   0xD9,
                                   "CONVERSON MENU",
                                   44,
                                   {{7, 42, "Delimited to Fixed"}, {8, 42, "Fixed to Delimited"}},
                                   "Convert Fixed Field to Comma Delimited"},
                      // Style 2: a choice list of 39 characters in 5 choices.
                      GeometryCase{"VERIFY",
                                   5,
                                   11,
                                   5,
                                   16,
                                   59,
                                   0xDA,
                                   0xD9,
                                   "VERIFY",
                                   29,
                                   {{14, 7, "Go"},
                                    {14, 12, "View BAD"},
                                    {14, 23, "TXT File"},
                                    {14, 34, "BKU File"},
                                    {14, 45, "Print BAD"}},
                                   "Print Current .BAD File"},
                      GeometryCase{"KEEP_BKU",
                                   2,
                                   10,
                                   50,
                                   13,
                                   62,
                                   0xDA,
                                   0xD9,
                                   "",
                                   0,
                                   {{11, 52, "Save"}, {12, 52, "Discard"}},
                                   "Ignore Backup File"}));

// The keys to press from a starting choice and the selection they must give, -1 for Esc. A menu
// that ends on a letter needs no Enter after it.
struct KeysCase {
  const char* key;
  int start;
  std::vector<std::string> keys;  // Enter follows unless a key ends the menu
  int result;
};

// A key as a test's name shows it: by its name, as itself when it is a
// character above the blank, else by its code.
std::string KeyText(const std::string& k) {
  static const std::map<std::string, std::string> names = {
      {ExtendedKey(key::kUp), "Up"},     {ExtendedKey(key::kDown), "Down"},
      {ExtendedKey(key::kLeft), "Left"}, {ExtendedKey(key::kRight), "Right"},
      {ExtendedKey(key::kHome), "Home"}, {std::string(1, key::kEnter), "Enter"},
      {std::string(1, key::kEsc), "Esc"}};
  if (const auto name = names.find(k); name != names.end()) return name->second;
  // The cast matters where char is signed: a code above 127 would otherwise be negative and fail
  // the comparison. Keys of more than one byte that have no name here are shown by their last
  // byte.
  if (k.size() == 1 && static_cast<unsigned char>(k[0]) > 32) return k;
  return std::to_string(static_cast<unsigned char>(k.back()));
}

void PrintTo(const KeysCase& c, std::ostream* os) {
  *os << c.key << " from " << c.start << ":";
  for (const std::string& k : c.keys) *os << ' ' << KeyText(k);
}

class MenuKeys : public MenuTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(MenuKeys, GiveTheChoice) {
  const KeysCase& c = GetParam();
  for (const std::string& k : c.keys) console.Press(k);
  EXPECT_EQ(Choose(c.key, c.start), c.result);
  // Keys that do nothing must also be silent; the buzz is kept for letters that start no choice.
  EXPECT_EQ(console.bells(), 0);
}

const std::string kRight = ExtendedKey(key::kRight), kLeft = ExtendedKey(key::kLeft),
                  kUp = ExtendedKey(key::kUp), kDown = ExtendedKey(key::kDown);

// Arrows move one choice at a time: in MAIN from 2, right, right and left go to 3, 4 and back to
// 3. In MAIN left and right move the highlight, in QUIT and CONVERT up and down.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuKeys,
    ::testing::Values(
        // First letters choose at once, the first matching choice winning.
        KeysCase{"VERIFY", 1, {"v"}, 2}, KeysCase{"VERIFY", 1, {"V"}, 2},
        KeysCase{"VERIFY", 1, {"p"}, 5}, KeysCase{"VERIFY", 4, {"t"}, 3},
        KeysCase{"MAIN", 2, {"Q"}, 7}, KeysCase{"QUIT", 1, {"e"}, 2},
        // Arrows wrap in their own direction and do nothing in the other.
        KeysCase{"MAIN", 7, {kRight, kEnter}, 1}, KeysCase{"MAIN", 1, {kLeft, kEnter}, 7},
        KeysCase{"MAIN", 2, {kRight, kRight, kLeft, kEnter}, 3},
        KeysCase{"MAIN", 2, {kUp, kDown, kEnter}, 2}, KeysCase{"QUIT", 1, {kUp, kEnter}, 2},
        KeysCase{"QUIT", 2, {kDown, kEnter}, 1}, KeysCase{"QUIT", 1, {kLeft, kRight, kEnter}, 1},
        KeysCase{"CONVERT", 1, {kDown, kEnter}, 2},
        // Keys below 33 and unknown extended keys do nothing.
        KeysCase{"VERIFY", 3, {" ", "\t", "\b", ExtendedKey(key::kHome), kEnter}, 3},
        // Esc gives -1 whatever is highlighted.
        KeysCase{"MAIN", 5, {kRight, kEsc}, -1}, KeysCase{"QUIT", 2, {kEsc}, -1}));

TEST_F(MenuTest, LetterThatStartsNoChoiceBuzzes) {
  // Both keys buzz and leave the highlight on 3, which Enter then takes.
  console.Press("7").Press("z").Press(kEnter);
  EXPECT_EQ(Choose("VERIFY", 3), 3);
  EXPECT_EQ(console.bells(), 2);
}

TEST_F(MenuTest, TheHelpLineFollowsTheHighlight) {
  // Right moves from Translate to Verify. Esc leaves the window as it was last drawn, so the new
  // highlight and its help line can still be read.
  console.Press(kRight).Press(kEsc);
  Choose("MAIN", 2);
  EXPECT_NE(RowText(25).find("Verify Field Count and Quote Balance"), std::string::npos);
  EXPECT_EQ(AttrAt(8, 29), HighlightColour);
  EXPECT_EQ(AttrAt(8, 17), WindowText);
}

TEST_F(MenuTest, KeysTypedAheadAndAfterTheChoiceAreDiscarded) {
  // The v is already waiting when the menu opens and is thrown away. Had it counted, the result
  // would be 2, not the starting choice 1.
  console.TypeAhead("v").Press(kEnter);
  EXPECT_EQ(Choose("VERIFY", 1), 1);
  EXPECT_EQ(console.KeysLeft(), 0u);

  // "t" is typed while the menu takes the "v": it never reaches anyone.
  console.Press("v").TypeAhead("t");
  EXPECT_EQ(Choose("VERIFY", 1), 2);
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(MenuTest, SystemStatusOverAMenuLeavesItExactlyAsItWas) {
  console.Press(kEnter);
  EXPECT_EQ(Choose("MAIN", 2), 2);
  const ScreenBuffer before = VideoMemory();

  // The screen is wiped so that the final comparison proves the menu was drawn again and is not
  // met by the first picture still standing there.
  VideoMemory().fill(Cell{});
  // The "v" inside the status window would choose Verify if it leaked out.
  console.Press(ExtendedKey(key::kAltM)).Press("v").Press(kEsc).Press(kEnter);
  EXPECT_EQ(Choose("MAIN", 2), 2);
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_TRUE(VideoMemory() == before);
}

TEST_F(MenuTest, F1ShowsHelpAndTheMenuStays) {
  console.Press(kEnter);
  Choose("MAIN", 3);
  const ScreenBuffer before = VideoMemory();

  console.Press(ExtendedKey(key::kF1));
  // The keys run out inside the help window, so its saved screen stays on the stack. That is what
  // the depth of 1 shows, and why the stacks are reset before the next part.
  EXPECT_THROW(Choose("MAIN", 3), ScriptExhausted);
  EXPECT_EQ(ScreenStackDepth(), 1);  // the help window keeps the menu beneath it
  ResetStacks();
  VideoMemory().fill(Cell{});

  // Esc closes the help window only; Enter then takes the same choice.
  console.Press(ExtendedKey(key::kF1)).Press(kEsc).Press(kEnter);
  EXPECT_EQ(Choose("MAIN", 3), 3);
  EXPECT_EQ(ScreenStackDepth(), 0);
  EXPECT_TRUE(VideoMemory() == before);
  EXPECT_EQ(HelpTag, "MAIN");
}

TEST_F(MenuTest, AltMOpensTheStatusWindowOverTheMenu) {
  console.Press(ExtendedKey(key::kAltM));
  try {
    Choose("MAIN", 2);
    FAIL() << "the menu returned";
  } catch (const ScriptExhausted&) {
  }
  // The status window waits for Esc over the menu.
  EXPECT_NE(RowText(7).find("System Status"), std::string::npos) << ScreenText();
  EXPECT_NE(RowText(8).find("FRE('')="), std::string::npos);
  EXPECT_EQ(AttrAt(8, 25), 112);
  // The menu's title is still readable above the status window, so the menu was not cleared for
  // it.
  EXPECT_EQ(RowText(5, 36, 44), "MAIN MENU");
}

TEST_F(MenuTest, AskMenuOverTheDimmedScreenLeavesScreenAndHelpTagAsTheyWere) {
  HelpTag = "DIVIDE_FIELD";
  PrintAt("under the menu", 20, 2, WindowText);
  const ScreenBuffer before = VideoMemory();

  // While the menu waits, the screen beneath it is dimmed.
  console.Press(ExtendedKey(key::kDown));
  // The throw skips the restoring of the screen, which stays dimmed, but the help tag is put back
  // even so. The stacks and the picture are therefore reset by hand before the full calls below.
  EXPECT_THROW(AskMenu("QUIT"), ScriptExhausted);
  EXPECT_EQ(AttrAt(20, 2), DimText);
  EXPECT_EQ(HelpTag, "DIVIDE_FIELD");
  ResetStacks();
  VideoMemory() = before;

  // With no selection given the menu starts at its first choice, so Down and Enter give 2.
  console.Press(ExtendedKey(key::kDown)).Press(kEnter);
  EXPECT_EQ(AskMenu("QUIT"), 2);
  console.Press(kEsc);
  EXPECT_EQ(AskMenu("QUIT", 2), -1);
  EXPECT_TRUE(VideoMemory() == before);
  EXPECT_EQ(ScreenStackDepth(), 0);
  EXPECT_EQ(HelpTag, "DIVIDE_FIELD");
}

TEST_F(MenuTest, SelectionOutsideTheMenuHighlightsNothing) {
  console.Press(kEnter);
  // A selection of 0 is handed back unchanged by Enter. No choice is highlighted, so there is no
  // help line to show either.
  EXPECT_EQ(Choose("QUIT", 0), 0);
  EXPECT_EQ(AttrAt(11, 67), WindowText);
  EXPECT_EQ(AttrAt(12, 67), WindowText);
  EXPECT_EQ(RowText(25, 11, 80), std::string(70, ' '));  // no help line of another menu
}

// The result counts from 1. The whole choice must match, case included: Both is 3, but both and
// Bot give 0, as does an empty text.
TEST_F(MenuTest, OptionIndexFindsWholeChoicesExactly) {
  EXPECT_EQ(OptionIndex("FILTER_SPACES", "Both"), 3);
  EXPECT_EQ(OptionIndex("FILTER_SPACES", "Disable"), 5);
  EXPECT_EQ(OptionIndex("FILTER_QUOTES", "Commas & Quotes"), 2);
  EXPECT_EQ(OptionIndex("FILTER_SPACES", "both"), 0);
  EXPECT_EQ(OptionIndex("FILTER_SPACES", "Bot"), 0);
  EXPECT_EQ(OptionIndex("FILTER_PERIODS", "*DISABLED*"), 0);
  EXPECT_EQ(OptionIndex("FILTER_PERIODS", ""), 0);
}

}  // namespace
}  // namespace tabrook
