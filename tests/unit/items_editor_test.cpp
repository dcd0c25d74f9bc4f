/*
 * Drives the exception word editor with scripted keys and checks the file it saves or the screens
 * it showed. A test queues its keys in snap, then Edit adds a last Esc, runs EditItems on them and
 * checks that the screen, the help topic and the screen stack are as they were before. The console
 * keeps a snapshot of the screen for the keys it hands out, so results are read by counting
 * snapshots back from the last one. Two tests call EditItems directly, because they expect the
 * editor not to open and a key to be left over.
 */
#include "fields/items_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "globals/globals.h"
#include "help_file_bytes.h"
#include "platform/console.h"
#include "screen/menu_table.h"
#include "screen/primitives.h"
#include "screen/text_form.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"
#include "tools/help_file.h"

namespace tabrook {
namespace {

const std::string kEsc(1, key::kEsc), kEnter(1, key::kEnter);

class ItemsEditorTest : public ScreenTest {
 protected:
  // StartDir makes the temporary directory the place where the editor finds and saves files.
  // HelpTag gets a topic other than the editor's own, so that Edit can tell whether it was put
  // back.
  ItemsEditorTest() {
    LoadMenuTable();
    SetColourScheme(true);
    StartDir = dir.dir();
    HelpTag = "DIVIDE_FIELD";
  }

  // Runs the editor over the keys, then leaves it with Esc.
  void Edit(ItemsEditMode mode) {
    // Esc is queued behind the keys already there, so a test has to queue all of its keys before
    // it calls Edit. After a save the editor is still open and takes this Esc; KeysLeft() below
    // would show it unread otherwise.
    snap.Press(kEsc);
    const ScreenBuffer before = VideoMemory();
    EditItems(mode, "SUFFIX EXCEPTIONS", ".SUF", "CREATE_EXCEPTS", name);
    EXPECT_TRUE(VideoMemory() == before);
    EXPECT_EQ(HelpTag, "DIVIDE_FIELD");
    EXPECT_EQ(ScreenStackDepth(), 0);
    EXPECT_EQ(snap.KeysLeft(), 0u);
  }
  // F10 and the name typed at "Save to File:".
  void SaveAs(const std::string& file) { snap.Press(key::kF10).Type(file).Press(kEnter); }

  // The item row r (1-15) of the last snapshot, and whether it is highlighted.
  std::string ItemRow(int r, size_t back = 1) const {
    // Item row 1 is screen row 5 and item row 15 is screen row 19. For a blank row
    // find_last_not_of gives npos, npos + 1 wraps to 0, and the whole text is erased, so an empty
    // item reads as "".
    std::string text = snap.Row(snap.snapshots.size() - back, 4 + r, 32, 48);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  // Looks at the first cell of the row only, column 32.
  bool Highlighted(int r, size_t back = 1) const {
    return snap.At(snap.snapshots.size() - back, 4 + r, 32).attr == HighlightColour;
  }

  TempDir dir;
  SnapshotConsole snap;
  // EditItems puts the name of the picked file here, without its extension; it stays empty when
  // the picker is left with Esc.
  std::string name;
};

// Enter opens an empty item above the current one, so the file lists the words in reverse order of
// typing. Lower case is typed as upper case: jr is saved as JR.
TEST_F(ItemsEditorTest, ItemsEnteredWithEnterStandNewestFirst) {
  snap.Type("jr").Press(kEnter).Type("SR").Press(kEnter).Type("III");
  SaveAs("NAMES");
  Edit(ItemsEditMode::kCreate);
  EXPECT_EQ(TempDir::Read(dir / "NAMES.SUF"), "III\r\nSR\r\nJR\r\n");
}

// Only the ASCII letters are raised to upper case here: the two bytes of ü are saved as they were
// typed, between M and LLER.
TEST_F(ItemsEditorTest, InAUtf8ListWordsAreTypedAndShownAsItsCharacters) {
  SetListTextForm(TextForm::kUtf8);
  snap.Type("m\xC3\xBCller").Press(kEnter).Type("\xE6\x9D\xB1");  // müller, 東
  SaveAs("NAMES");
  Edit(ItemsEditMode::kCreate);
  EXPECT_EQ(TempDir::Read(dir / "NAMES.SUF"), "\xE6\x9D\xB1\r\nM\xC3\xBCLLER\r\n");
  EXPECT_EQ(ItemRow(2, 2), "M\xC3\xBCLLER");  // before the save's prompt
}

// The second Enter leaves an empty item above SR with the cursor on it. It must not reach the file
// as a blank line.
TEST_F(ItemsEditorTest, F10OnTheNewEmptyItemRemovesIt) {
  snap.Type("JR").Press(kEnter).Type("SR").Press(kEnter);
  SaveAs("NAMES");
  Edit(ItemsEditMode::kCreate);
  EXPECT_EQ(TempDir::Read(dir / "NAMES.SUF"), "SR\r\nJR\r\n");
}

TEST_F(ItemsEditorTest, ShowsItsLayout) {
  snap.Type("JR");
  Edit(ItemsEditMode::kCreate);
  // Snapshot 0 is taken before the J is handed out, so it shows the editor as it opens, with one
  // empty item.
  const size_t shot = 0;
  EXPECT_EQ(snap.Row(shot, 3, 32, 48), "SUFFIX EXCEPTIONS");
  EXPECT_EQ(snap.At(shot, 2, 30).ch, 0xDA);  // border around rows 3-22, columns 31-49
  EXPECT_EQ(snap.At(shot, 23, 50).ch, 0xD9);
  // The bytes are code page 437 line characters: tees at columns 30 and 50 join a rule across row
  // 4 to the border, and the tees at column 40 start and end the line that divides the key legend
  // in rows 21 and 22.
  EXPECT_EQ(snap.At(shot, 4, 30).ch, 0xC3);
  EXPECT_EQ(snap.At(shot, 4, 31).ch, 0xC4);
  EXPECT_EQ(snap.At(shot, 4, 50).ch, 0xB4);
  EXPECT_EQ(snap.At(shot, 20, 30).ch, 0xC3);
  EXPECT_EQ(snap.At(shot, 20, 40).ch, 0xC2);
  EXPECT_EQ(snap.At(shot, 21, 40).ch, 0xB3);
  EXPECT_EQ(snap.At(shot, 23, 40).ch, 0xC1);
  EXPECT_EQ(snap.Row(shot, 21, 32, 38), "F5- Add");
  EXPECT_EQ(snap.Row(shot, 21, 42, 48), "F6- Del");
  EXPECT_EQ(snap.Row(shot, 22, 32, 38), "F9-Sort");
  EXPECT_EQ(snap.Row(shot, 22, 42, 49), "F10-Save");
  EXPECT_EQ(snap.Row(shot, 1, 65, 80), " CREATE_EXCEPTS ");
  EXPECT_EQ(snap.At(shot, 5, 32).attr, HighlightColour);
  EXPECT_EQ(CursorRow(), 1);  // the text cursor goes back to the top left
  EXPECT_EQ(CursorCol(), 1);
}

TEST_F(ItemsEditorTest, DownOnAnEmptyItemRemovesIt) {
  snap.Type("A").Press(kEnter);  // an empty item above A
  snap.Press(key::kDown);        // removes it: A moves up under the cursor
  snap.Press(key::kDown);        // A is the last item: the cursor stays
  Edit(ItemsEditMode::kCreate);
  ASSERT_GE(snap.snapshots.size(), 4u);
  // Counted back from the end, snapshot 3 is the screen before the first Down, 2 the one before
  // the second Down, and 1 the one before Edit's Esc.
  EXPECT_EQ(ItemRow(1, 3), "");
  EXPECT_EQ(ItemRow(2, 3), "A");
  EXPECT_TRUE(Highlighted(1, 3));
  EXPECT_EQ(ItemRow(1, 2), "A");
  EXPECT_TRUE(Highlighted(1, 2));
  EXPECT_EQ(ItemRow(2, 2), "");
  EXPECT_TRUE(Highlighted(1, 1));
}

// An empty item is normally removed when the cursor leaves it, but Enter on the only one adds a
// second. B goes into the upper item and A into the lower, and the last Down has nowhere to go, so
// the order is B, A.
TEST_F(ItemsEditorTest, EnterOnTheOnlyEmptyItemMakesTwo) {
  snap.Press(kEnter).Type("B").Press(key::kDown).Type("A").Press(key::kDown);
  SaveAs("TWO");
  Edit(ItemsEditMode::kCreate);
  EXPECT_EQ(TempDir::Read(dir / "TWO.SUF"), "B\r\nA\r\n");
}

// The second word is compared as JR, after the change to upper case, when Down leaves it. That
// gives one bell and removes the new item, not the old one.
TEST_F(ItemsEditorTest, ADuplicateBuzzesAndGoes) {
  snap.Type("JR").Press(kEnter).Type("jr").Press(key::kDown);
  SaveAs("DUP");
  Edit(ItemsEditMode::kCreate);
  EXPECT_EQ(snap.bells(), 1);
  EXPECT_EQ(TempDir::Read(dir / "DUP.SUF"), "JR\r\n");
}

TEST_F(ItemsEditorTest, F9SortsWithEmptyItemsFirst) {
  // SR, JR, III and an empty item, the cursor on SR.
  snap.Press(kEnter).Type("III").Press(kEnter).Type("JR").Press(kEnter).Type("SR");
  // The items stand as SR, JR, III, empty. Sorting gives empty, III, JR, SR, and the cursor goes
  // to the first row instead of following SR to row 4.
  snap.Press(key::kF9);
  Edit(ItemsEditMode::kCreate);
  EXPECT_EQ(ItemRow(1), "");
  EXPECT_TRUE(Highlighted(1));
  EXPECT_EQ(ItemRow(2), "III");
  EXPECT_EQ(ItemRow(3), "JR");
  EXPECT_EQ(ItemRow(4), "SR");
  EXPECT_FALSE(Highlighted(4));
}

TEST_F(ItemsEditorTest, F9OnAnEmptyItemRemovesItFirst) {
  snap.Press(kEnter).Type("III").Press(kEnter).Type("JR").Press(kEnter).Type("SR");
  // Three Downs lead from SR past JR and III to the empty item at the bottom. F9 removes it before
  // sorting, so III is first and row 4 is blank, unlike in the test above, where the empty item
  // was not the current one.
  snap.Press(key::kDown).Press(key::kDown).Press(key::kDown).Press(key::kF9);
  Edit(ItemsEditMode::kCreate);
  EXPECT_EQ(ItemRow(1), "III");
  EXPECT_TRUE(Highlighted(1));
  EXPECT_EQ(ItemRow(3), "SR");
  EXPECT_EQ(ItemRow(4), "");
}

// The list is never left without an item: deleting the last one puts an empty item in its place.
TEST_F(ItemsEditorTest, F6DeletesAndTheOnlyItemBecomesEmpty) {
  snap.Type("A").Press(key::kF6);
  snap.Press(key::kF10);  // nothing to save: no name is asked
  Edit(ItemsEditMode::kCreate);
  EXPECT_EQ(ItemRow(1), "");
  EXPECT_TRUE(TempDir::Read(dir / "A.SUF").empty());
}

TEST_F(ItemsEditorTest, TheListScrollsPastRow19) {
  // Counting down from 16 while each Enter adds above leaves the items in the order empty, W1, W2,
  // up to W16.
  for (int i = 16; i >= 1; --i) snap.Type("W" + std::to_string(i)).Press(kEnter);
  snap.Press(key::kF6);  // the new empty item at the top goes
  // F6 has put the cursor on W1, so 15 Downs reach W16, the sixteenth item. The window holds 15,
  // so it scrolls by one and shows W2 to W16.
  for (int i = 0; i < 15; ++i) snap.Press(key::kDown);
  Edit(ItemsEditMode::kCreate);
  EXPECT_EQ(ItemRow(1), "W2");
  EXPECT_EQ(ItemRow(15), "W16");
  EXPECT_TRUE(Highlighted(15));
}

TEST_F(ItemsEditorTest, F5AddsAboveAndUpMovesBack) {
  snap.Type("A").Press(key::kF5).Type("B");          // B above A
  // The first character typed after coming back to an item replaces its text, so C gives C and not
  // BC.
  snap.Press(key::kDown).Press(key::kUp).Type("C");  // C replaces B
  SaveAs("UP");
  Edit(ItemsEditMode::kCreate);
  EXPECT_EQ(TempDir::Read(dir / "UP.SUF"), "C\r\nA\r\n");
}

TEST_F(ItemsEditorTest, AtTheLimitNoItemIsAdded) {
  std::string full;
  for (int i = 1; i <= kMaxItems; ++i) full += "W" + std::to_string(i) + "\r\n";
  TempDir::Write(dir / "FULL.SUF", full);
  snap.Press(kEnter);                  // the picker
  snap.Press(kEnter).Press(key::kF5);  // both ignored at 500 items
  SaveAs("FULL");
  snap.Press("O");  // overwrite
  Edit(ItemsEditMode::kEdit);
  // Snapshots: the picker, then the editor before Enter, F5 and F10.
  ASSERT_GE(snap.snapshots.size(), 4u);
  // An item added by Enter would stand empty in the first row of snapshot 2, and one added by F5
  // in that of snapshot 3.
  EXPECT_EQ(snap.Row(2, 5, 32, 33), "W1");
  EXPECT_EQ(snap.Row(3, 5, 32, 33), "W1");
  EXPECT_EQ(TempDir::Read(dir / "FULL.SUF"), full);
}

TEST_F(ItemsEditorTest, F1ShowsTheEditorsTopic) {
  HelpPath = dir / "TABROK.HLP";
  // The help file holds only the topic passed to EditItems, so the text can appear only if the
  // editor changes the topic from DIVIDE_FIELD while it is open.
  TempDir::Write(HelpPath, HelpFileOf({{"CREATE_EXCEPTS", {"Type the words."}}}));
  snap.Press(key::kF1).Press(kEsc);  // the help window
  Edit(ItemsEditMode::kCreate);
  bool shown = false;
  for (size_t i = 0; i < snap.snapshots.size(); ++i)
    for (int row = 1; row <= 25; ++row)
      shown |= snap.Row(i, row).find("Type the words.") != std::string::npos;
  EXPECT_TRUE(shown);
}

TEST_F(ItemsEditorTest, EditShowsTheFileAndEscKeepsIt) {
  TempDir::Write(dir / "NAMES.SUF", "JR\r\nIII\r\n");
  snap.Press(kEnter);  // the picker's only file
  snap.Type("XX").Press(key::kDown).Press(key::kF6);
  Edit(ItemsEditMode::kEdit);
  EXPECT_EQ(name, "NAMES");
  EXPECT_EQ(TempDir::Read(dir / "NAMES.SUF"), "JR\r\nIII\r\n");
  // The five keys after the picker are X, X, Down, F6 and Esc, so five snapshots back is the
  // editor before the first X.
  const size_t first = snap.snapshots.size() - 5;  // the editor before any key
  EXPECT_EQ(snap.Row(first, 5, 32, 33), "JR");
  EXPECT_EQ(snap.Row(first, 6, 32, 34), "III");
  EXPECT_EQ(ItemRow(1), "XX");
  EXPECT_EQ(ItemRow(2), "");
}

TEST_F(ItemsEditorTest, EditOfAFileWithoutValuesOpensOneEmptyItem) {
  TempDir::Write(dir / "EMPTY.SUF", "\r\n");
  snap.Press(kEnter).Type("VAN");
  SaveAs("EMPTY");
  snap.Press("O");  // overwrite
  Edit(ItemsEditMode::kEdit);
  EXPECT_EQ(TempDir::Read(dir / "EMPTY.SUF"), "VAN\r\n");
}

TEST_F(ItemsEditorTest, EditRefusesAFileOfMoreItemsThanItHolds) {
  std::string many;
  // The loop includes both 0 and kMaxItems, which makes one item more than the editor holds.
  for (int i = 0; i <= kMaxItems; ++i) many += "W" + std::to_string(i) + "\r\n";
  TempDir::Write(dir / "MANY.SUF", many);
  snap.Press(kEnter);  // the picker
  snap.Press("x");     // the message box
  snap.snapshots.clear();
  // This Esc is there to stay unread: an opened editor would take it. Edit cannot be used, since
  // it expects no key to be left.
  snap.Press(kEsc);
  EditItems(ItemsEditMode::kEdit, "SUFFIX EXCEPTIONS", ".SUF", "EDIT_EXCEPTS", name);
  ASSERT_EQ(snap.KeysLeft(), 1u);  // the editor never opened
  ASSERT_FALSE(snap.snapshots.empty());
  bool told = false;
  for (int row = 1; row <= 25; ++row)
    told |= snap.Row(snap.snapshots.size() - 1, row).find("MANY.SUF Holds More Than 500 Items") !=
            std::string::npos;
  EXPECT_TRUE(told);
  EXPECT_EQ(TempDir::Read(dir / "MANY.SUF"), many);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(ItemsEditorTest, EditWithoutAChoiceDoesNotOpen) {
  TempDir::Write(dir / "NAMES.SUF", "JR\r\n");
  snap.Press(kEsc);  // leaves the picker
  snap.Press("x");   // stays for the next screen
  EditItems(ItemsEditMode::kEdit, "SUFFIX EXCEPTIONS", ".SUF", "EDIT_EXCEPTS", name);
  EXPECT_EQ(snap.KeysLeft(), 1u);
  EXPECT_EQ(name, "");
  EXPECT_EQ(ScreenStackDepth(), 0);
}

}  // namespace
}  // namespace tabrook
