/*
 * Tests the menu that deals with a list's first record and the window in which a leading header is
 * cut off by byte offset. Keys are queued first, then AnalyseHeader or DefineHeader runs to its
 * end, and the snapshots and the list file are compared afterwards. AnalyseHeader answers 1 for
 * Keep, 2 for Create, 3 for Delete, 0 when the keep question is escaped and -1 when the menu is
 * left or the list has no records. Aborted rewrites must leave the list's bytes alone.
 */
#include "lists/header_record.h"

#include <string>
#include <tuple>
#include <vector>

#include "globals/globals.h"
#include "lists/processing_frame.h"
#include "platform/console.h"
#include "platform/files.h"
#include "scratch_list.h"
#include "screen/menu_table.h"
#include "screen/primitives.h"
#include "screen/windows.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"

namespace tabrook {
namespace {

const std::string kEnter(1, key::kEnter), kEsc(1, key::kEsc);
const std::string kLeft = ExtendedKey(key::kLeft), kRight = ExtendedKey(key::kRight);
const std::string kCtrlLeft = ExtendedKey(key::kCtrlLeft);
const std::string kCtrlRight = ExtendedKey(key::kCtrlRight);
const std::string kDown = ExtendedKey(key::kDown);

class HeaderTest : public ScreenTest {
 protected:
  // The colour scheme, polling and help path are global, so they are set before the test body
  // runs. The help path names a file that these tests do not create.
  HeaderTest() {
    SetColourScheme(true);
    LoadMenuTable();
    RunKeyPolling() = {1, 0};
    HelpPath = dir / "none.hlp";
  }
  ~HeaderTest() override { RunKeyPolling() = {}; }

  void WriteList(const std::string& bytes) { dir.WriteList(bytes); }
  std::string List() const { return dir.List(); }
  std::string ListBytes() const { return dir.ListBytes(); }

  // The first snapshot whose row shows the text at the column, or -1.
  int ShotShowing(int row, int col, const std::string& text) const {
    // The width is counted in bytes, so the text has to be ASCII; a line-drawing character takes
    // three bytes and would make the range too wide.
    const int to = col + int(text.size()) - 1;
    for (size_t i = 0; i < keys.snapshots.size(); ++i)
      if (keys.Row(i, row, col, to) == text) return int(i);
    // Callers check for -1 before they use the result as an index, since it would turn into a huge
    // size_t.
    return -1;
  }

  ScratchList dir;
  SnapshotConsole keys;
};

TEST(GeneratedHeaderTest, NamesEveryField) {
  EXPECT_EQ(GeneratedHeader(0), "");
  EXPECT_EQ(GeneratedHeader(1), "Field1");
  EXPECT_EQ(GeneratedHeader(5), "Field1,Field2,Field3,Field4,Field5");
  EXPECT_TRUE(GeneratedHeader(12).ends_with(",Field9,Field10,Field11,Field12"));
}

TEST_F(HeaderTest, TheFirstRecordWindowShowsSeventyTwoBytesAndTheWholeFieldCount) {
  const std::string first = std::string(70, 'a') + ",b,c,d";  // 76 bytes, 4 fields
  WriteList(first + "\r\n1,2\r\n");
  keys.Press(kEsc);
  EXPECT_EQ(AnalyseHeader(), -1);
  ASSERT_EQ(keys.snapshots.size(), 1u);
  // RowText and AttrAt read the video memory, so the recorded screen is copied back into it.
  VideoMemory() = keys.snapshots[0];
  const std::string title = " FIRST RECORD IN FILE: names.txt  FIELDS PER RECORD: 4 ";
  EXPECT_EQ(RowText(3, 6, 5 + int(title.size())), title);
  // Columns 6 to 77 hold 72 bytes: the 70 a's and ",b". The title still counts all four fields, so
  // it cannot be based on the visible part.
  EXPECT_EQ(RowText(5, 6, 77), first.substr(0, 72));
  EXPECT_EQ(RowText(5, 78, 78), " ");
  EXPECT_EQ(AttrAt(5, 6), WindowText);
  EXPECT_NE(ScreenText().find("HEADER RECORD MENU"), std::string::npos);
  EXPECT_EQ(HelpTag, "HEADER");
  EXPECT_EQ(ListBytes(), first + "\r\n1,2\r\n");
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(HeaderTest, ALongListNameIsShortenedInTheTitle) {
  // With its extension the name has 41 characters. The title shows 25: the first 10, a tilde and
  // the last 14, so the extension stays readable.
  ListName = "a.rather.long.list.name.for.the.title";
  TempDir::Write(dir / (ListName + ".txt"), "x\r\n");
  keys.Press(kEnter);  // Keep
  EXPECT_EQ(AnalyseHeader(), 1);
  const std::string row = keys.Row(0, 3, 5, 79);
  EXPECT_NE(row.find("[ FIRST RECORD IN FILE: a.rather.l~.the.title.txt  FIELDS PER RECORD: 1 ]"),
            std::string::npos)
      << row;
}

TEST_F(HeaderTest, KeepLeavesTheList) {
  WriteList("a,b\r\n");
  keys.Press(kEnter);
  EXPECT_EQ(AnalyseHeader(), 1);
  EXPECT_EQ(ListBytes(), "a,b\r\n");
}

TEST_F(HeaderTest, AListWithoutRecordsIsTurnedDownWithoutAWindow) {
  // The second list holds nothing but 0x1A, the DOS end-of-file mark, and counts as empty. No
  // snapshot means that no key was waited for.
  for (const std::string& bytes : {std::string(), std::string("\x1A\x1A")}) {
    WriteList(bytes);
    EXPECT_EQ(AnalyseHeader(), -1);
    EXPECT_TRUE(keys.snapshots.empty());
    EXPECT_EQ(ListBytes(), bytes);
    EXPECT_EQ(ScreenStackDepth(), 0);
  }
}

TEST_F(HeaderTest, CreateWritesTheGeneratedHeaderBeforeEveryRecord) {
  WriteList("a,b,c,d,e\r\n1,2,3,4,5\r\n6,7,8,9,10\r\n");
  keys.Type("c");      // Create
  keys.Press(kEnter);  // closes FINISHED
  // The five names come from the field count of the first record, which itself moves down to
  // become an ordinary record.
  EXPECT_EQ(AnalyseHeader(), 2);
  EXPECT_EQ(ListBytes(),
            "Field1,Field2,Field3,Field4,Field5\r\na,b,c,d,e\r\n1,2,3,4,5\r\n6,7,8,9,10\r\n");
  const int finished = ShotShowing(5, 36, "FINISHED");
  ASSERT_GE(finished, 0);
  // The progress window under FINISHED: lines written, the header included.
  EXPECT_EQ(keys.Row(size_t(finished), 12, 29, 44), "Records Read: 4 ");
  EXPECT_EQ(keys.Row(size_t(finished), 11, 29, 38), "Working...");
  EXPECT_EQ(ScreenStackDepth(), 0);
  EXPECT_FALSE(FileExists(dir / "names.$$$"));
}

// An empty first record has no fields, and the generated header for none is an empty string, so
// just a CR-LF is put in front.
TEST_F(HeaderTest, CreateOverAnEmptyFirstRecordWritesAnEmptyLine) {
  WriteList("\r\nx,y\r\n");
  keys.Type("c").Press(kEnter);
  EXPECT_EQ(AnalyseHeader(), 2);
  EXPECT_EQ(ListBytes(), "\r\n\r\nx,y\r\n");
}

TEST_F(HeaderTest, DeleteDropsTheFirstLineAndCountsTheLinesRead) {
  // The count includes the dropped line: three are read where two remain, and a list of one line
  // ends up empty with a count of 1.
  for (const auto& [list, rest, count] : std::vector<std::tuple<std::string, std::string, int>>{
           {"h1,h2\r\nA,B\r\nC,D\r\n", "A,B\r\nC,D\r\n", 3},
           {"only\r\n", "", 1},
       }) {
    // Without this, the search below could find the FINISHED window of the previous round.
    keys.snapshots.clear();
    WriteList(list);
    keys.Type("d").Press(kEnter);
    EXPECT_EQ(AnalyseHeader(), 3);
    EXPECT_EQ(ListBytes(), rest);
    const int finished = ShotShowing(5, 36, "FINISHED");
    ASSERT_GE(finished, 0);
    EXPECT_EQ(keys.Row(size_t(finished), 12, 29, 44),
              "Records Read: " + std::to_string(count) + " ");
  }
}

TEST_F(HeaderTest, TheKeepQuestionSavesTheOldListOrTurnsTheListDown) {
  OfferBackup = true;
  WriteList("h\r\nr\r\n");
  // Escaping the question answers 0 and changes nothing, so the same list can be used again for
  // the second half.
  keys.Type("d").Press(kEsc);  // Esc in the keep question
  EXPECT_EQ(AnalyseHeader(), 0);
  EXPECT_EQ(ListBytes(), "h\r\nr\r\n");

  keys.Type("d").Type("s").Press(kEnter);  // Delete, Save, FINISHED
  EXPECT_EQ(AnalyseHeader(), 3);
  EXPECT_EQ(ListBytes(), "r\r\n");
  // The backup must hold the list as it was before the header was dropped.
  EXPECT_EQ(TempDir::Read(dir / "names.bku"), "h\r\nr\r\n");
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(HeaderTest, EscDuringTheRewriteAbortsAndTheMenuComesAgain) {
  std::string list;
  for (int i = 0; i < 20; ++i) list += "r" + std::to_string(i) + "\r\n";
  WriteList(list);
  keys.Type("c");
  keys.PressAfterPolls(2, kEsc);  // seen at the third look, before the third record
  keys.Press(kEnter);             // closes ABORTED
  keys.Press(kEsc);               // Esc in the HEADER menu
  EXPECT_EQ(AnalyseHeader(), -1);
  EXPECT_EQ(ListBytes(), list);
  EXPECT_FALSE(FileExists(dir / "names.$$$"));
  const int aborted = ShotShowing(15, 36, "ABORTED");
  ASSERT_GE(aborted, 0);
  // The count is 3 because the new header is counted along with the first two records.
  EXPECT_EQ(keys.Row(size_t(aborted), 12, 29, 44), "Records Read: 3 ");
  // The last snapshot was taken after the abort and shows the first record window again.
  EXPECT_NE(keys.Row(keys.snapshots.size() - 1, 3, 1, 80).find("FIRST RECORD IN FILE"),
            std::string::npos);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(HeaderTest, IrregularShowsTheMenuAgainForTheNewFirstRecord) {
  WriteList("JUNKJUNKa,b,c\r\n1,2,3\r\n");
  keys.Type("i");
  // Eight steps to the right put the cut behind JUNKJUNK.
  for (int i = 0; i < 8; ++i) keys.Press(kRight);
  keys.Press(kEnter);  // split at 8
  keys.Press(kEnter);  // closes FINISHED
  keys.Press(kEnter);  // Keep the new first record
  // The 1 comes from the second menu, which has to be built from the shortened list: its title now
  // counts three fields.
  EXPECT_EQ(AnalyseHeader(), 1);
  EXPECT_EQ(ListBytes(), "a,b,c\r\n1,2,3\r\n");
  const std::string last = keys.Row(keys.snapshots.size() - 1, 3, 6, 60);
  EXPECT_NE(last.find("FIELDS PER RECORD: 3"), std::string::npos) << last;
  EXPECT_EQ(keys.Row(keys.snapshots.size() - 1, 5, 6, 10), "a,b,c");
}

// These tests call DefineHeader directly, without going through the menu.
class DefineHeaderTest : public HeaderTest {
 protected:
  // The offset shown on the upper border.
  std::string Offset(size_t shot) const { return keys.Row(shot, 3, 6, 20); }
};

TEST_F(DefineHeaderTest, TheCutStandsBetweenColumnsFortyAndFortyOne) {
  WriteList("ABCDEFGHIJ\r\n");
  keys.Press(kRight).Press(kRight).Press(kRight).Press(kEsc);
  EXPECT_FALSE(DefineHeader());
  // A snapshot shows the screen before its key takes effect, so number 0 has offset 0 and number 3
  // shows the result of three steps.
  ASSERT_EQ(keys.snapshots.size(), 4u);

  VideoMemory() = keys.snapshots[0];
  EXPECT_EQ(RowText(3, 6, 20), " OFFSET : 0    ");
  EXPECT_EQ(AttrAt(3, 6), HighlightColour);
  EXPECT_EQ(RowText(6, 10, 40), "Last Character to Delete ─────┘");
  EXPECT_EQ(RowText(6, 41, 70), "└───── First Character to Keep");
  // At offset 0 nothing is to be deleted, so the 35 cells left of the cut are blank.
  EXPECT_EQ(RowText(5, 6, 40), std::string(35, ' '));
  EXPECT_EQ(RowText(5, 41, 50), "ABCDEFGHIJ");
  EXPECT_EQ(AttrAt(5, 41), DimText);
  // The Cursor Left hint is missing at offset 0 because there is nowhere to go; it appears once
  // the offset is 3.
  EXPECT_EQ(RowText(8, 6, 18), "─────────────");
  EXPECT_EQ(RowText(8, 22, 35), " Cursor Right ");
  EXPECT_EQ(AttrAt(8, 22), HighlightColour);
  EXPECT_EQ(RowText(8, 55, 70), " ENTER to Split ");
  EXPECT_NE(RowText(25).find("Define Length of Header to Remove using Cursor Keys"),
            std::string::npos);
  EXPECT_EQ(RowText(1, 66, 80), " DEFINE_HEADER ");

  VideoMemory() = keys.snapshots[3];
  EXPECT_EQ(RowText(3, 6, 20), " OFFSET : 3    ");
  // Columns 38 to 40 hold A, B and C; D in column 41 is the first byte kept.
  EXPECT_EQ(RowText(5, 38, 41), "ABCD");  // C is the last byte to delete
  EXPECT_EQ(RowText(8, 6, 18), " Cursor Left ");
  EXPECT_EQ(HelpTag, "MAIN");  // given back at the end
  EXPECT_EQ(ListBytes(), "ABCDEFGHIJ\r\n");
}

TEST_F(DefineHeaderTest, TheOffsetStaysWithinTheBytesInspected) {
  WriteList("0123456789ABCDEFGHIJKL");  // 22 bytes: offsets 0 to 21
  struct Step {
    std::string key;
    std::string offset;
  };
  // Ctrl with a cursor key moves by ten, or not at all if that would leave the range. Ctrl-Left
  // also refuses to land on 0, so from 10 it stays, from 11 it goes to 1, and only a single step
  // reaches 0.
  const std::vector<Step> steps = {
      {kLeft, " OFFSET : 0    "},      {kCtrlRight, " OFFSET : 10   "},
      {kCtrlLeft, " OFFSET : 10   "},                                    // 10 - 10 is not above 0
      {kCtrlRight, " OFFSET : 20   "}, {kCtrlRight, " OFFSET : 20   "},  // 30 is past 21
      {kRight, " OFFSET : 21   "},     {kRight, " OFFSET : 21   "},
      {kCtrlLeft, " OFFSET : 11   "},  {kCtrlLeft, " OFFSET : 1    "},
      {kCtrlLeft, " OFFSET : 1    "},  {kLeft, " OFFSET : 0    "},
      {kDown, " OFFSET : 0    "},
  };
  for (const Step& s : steps) keys.Press(s.key);
  keys.Press(kEnter);  // at offset 0: leaves without a split
  EXPECT_FALSE(DefineHeader());
  ASSERT_EQ(keys.snapshots.size(), steps.size() + 1);
  // Snapshot 0 was taken before the first key, so the result of step i is in snapshot i + 1.
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(Offset(i + 1), steps[i].offset) << "after step " << i;
  // At the last offset one byte stays and Cursor Right is gone.
  EXPECT_EQ(keys.Row(6, 5, 40, 41), "KL");
  EXPECT_EQ(keys.Row(6, 8, 22, 35), "──────────────");
  EXPECT_EQ(ListBytes(), "0123456789ABCDEFGHIJKL");
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(DefineHeaderTest, OnlyTheFirst4096BytesCanBeCut) {
  WriteList(std::string(5000, 'x'));
  // The 420 jumps of ten would reach 4200, but they stop at 4090 since the next one passes 4095.
  // Single steps then cover the last five, and the remaining ones have no effect.
  for (int i = 0; i < 420; ++i) keys.Press(kCtrlRight);
  for (int i = 0; i < 10; ++i) keys.Press(kRight);
  keys.Press(kEsc);
  DefineHeader();
  EXPECT_EQ(Offset(keys.snapshots.size() - 1), " OFFSET : 4095 ");
}

TEST_F(DefineHeaderTest, SaveHeaderPortionWritesExactlyTheCutBytes) {
  SaveHeaderPortion = true;
  std::string list;
  // The list is longer than the part the window inspects, so the split also has to carry over the
  // bytes beyond it.
  for (int i = 0; i < 500; ++i) list += "record " + std::to_string(i) + "\r\n";  // > 4096 bytes
  WriteList(list);
  // The old header file is longer than the 37 bytes to be saved, so any remainder of it would show
  // up in the comparison.
  TempDir::Write(dir / "names.hdr", std::string(100, '#'));
  keys.Press(kCtrlRight).Press(kCtrlRight).Press(kCtrlRight);
  for (int i = 0; i < 7; ++i) keys.Press(kRight);
  keys.Press(kEnter);  // split at 37
  keys.Press(kEnter);  // closes FINISHED
  EXPECT_TRUE(DefineHeader());
  EXPECT_EQ(TempDir::Read(dir / "names.hdr"), list.substr(0, 37));
  EXPECT_EQ(ListBytes(), list.substr(37));
  const int finished = ShotShowing(5, 36, "FINISHED");
  ASSERT_GE(finished, 0);
  // The counter covers the whole list, 5890 bytes, and not only the part that was cut off or kept.
  EXPECT_EQ(keys.Row(size_t(finished), 10, 28, 54),
            "Bytes Processed: " + std::to_string(list.size()) + std::string(6, ' '));
  EXPECT_EQ(keys.Row(size_t(finished), 9, 29, 45), "Splitting File...");
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(DefineHeaderTest, WithoutSaveHeaderPortionNoHeaderFileIsWritten) {
  WriteList("HDRa,b\r\n");
  // Three steps cut off HDR; the first Enter splits and the second closes the final message.
  keys.Press(kRight).Press(kRight).Press(kRight).Press(kEnter).Press(kEnter);
  EXPECT_TRUE(DefineHeader());
  EXPECT_EQ(ListBytes(), "a,b\r\n");
  EXPECT_FALSE(FileExists(dir / "names.hdr"));
}

TEST_F(DefineHeaderTest, EscDuringTheSplitKeepsListAndHeaderFileAndTheWindowStays) {
  SaveHeaderPortion = true;
  const std::string list(20000, 'z');
  WriteList(list);
  TempDir::Write(dir / "names.hdr", "old");
  keys.Press(kRight).Press(kRight).Press(kEnter);
  // Esc is seen while the split is running. The old header file must survive this, so it may not
  // be replaced for good before the split has succeeded.
  keys.PressAfterPolls(2, kEsc);
  keys.Press(kEnter);  // closes ABORTED
  keys.Press(kEsc);    // leaves DefineHeader
  EXPECT_FALSE(DefineHeader());
  EXPECT_EQ(ListBytes(), list);
  EXPECT_EQ(TempDir::Read(dir / "names.hdr"), "old");
  EXPECT_GE(ShotShowing(15, 36, "ABORTED"), 0);
  // The window comes back with the chosen offset, so the user can try again from there.
  EXPECT_EQ(Offset(keys.snapshots.size() - 1), " OFFSET : 2    ");
  EXPECT_EQ(ScreenStackDepth(), 0);
}

}  // namespace
}  // namespace tabrook
