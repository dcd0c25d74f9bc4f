// Help files that are damaged or were not made by the help compiler, shown
// in the help window: each gives the topic as far as it can be read, or
// says that the topic is not there, and never draws outside the window.

#include <string>
#include <vector>

#include "globals/globals.h"
#include "help_file_bytes.h"
#include "screen/windows.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"
#include "tools/help.h"
#include "tools/help_file.h"

namespace tabrook {
namespace {

const std::vector<std::string> kMainLines = {"The main menu.", "Second line.", "Third."};
const std::string kNotFound = "ERROR: HelpTag MAIN not found";
const std::string kNoFile = "ERROR: Help file not found";

// A help file put together byte by byte: the index end, the entries, the text.
std::string RawHelpFile(int index_end, const std::vector<std::pair<std::string, int>>& entries,
                        const std::string& text) {
  std::string file(kHelpHeaderBytes, '\0');
  file[kHelpIndexEndOffset] = char(index_end & 0xFF);
  file[kHelpIndexEndOffset + 1] = char(index_end >> 8 & 0xFF);
  for (const auto& [tag, position] : entries) {
    file += HelpKey(tag);
    for (int i = 0; i < 4; ++i) file += char(uint32_t(position) >> (8 * i) & 0xFF);
  }
  return file + text;
}

// Where the topic text of one entry starts (1-based) in a raw file.
int TextStart(int entries) {
  return kHelpHeaderBytes + kHelpEntryBytes * entries + 1;
}

class HostileHelpFileTest : public ScreenTest {
 protected:
  HostileHelpFileTest() {
    SetColourScheme(true);
    SetHelpAsciiTools({});
    HelpPath = dir / "TABROK.HLP";
  }

  // Shows MAIN from these bytes, pressing the keys, then Esc.
  void Show(const std::string& bytes, const std::vector<std::string>& keys = {},
            const std::string& tag = "MAIN") {
    TempDir::Write(HelpPath, bytes);
    snap.snapshots.clear();
    for (const std::string& k : keys) snap.Press(k);
    snap.Press(std::string(1, key::kEsc));
    ShowHelp(tag);
    EXPECT_EQ(snap.KeysLeft(), 0u);
    EXPECT_EQ(ScreenStackDepth(), 0);
  }

  // Row 6 + i of a snapshot: line i of the page, trailing blanks dropped.
  std::string Line(size_t shot, int i) const {
    std::string text = snap.Row(shot, 6 + i, 8, 74);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  // The window's right border beside every text row, and its bottom line.
  void ExpectFrame(size_t shot) const {
    for (int row = 6; row <= 20; ++row) EXPECT_EQ(snap.Row(shot, row, 75, 75), "│") << row;
    EXPECT_EQ(snap.Row(shot, 22, 5, 5), "└");
    EXPECT_EQ(snap.Row(shot, 22, 75, 75), "┘");
  }

  TempDir dir;
  SnapshotConsole snap;
};

TEST_F(HostileHelpFileTest, ATruncatedFileShowsWhatIsThereOrSaysTheTopicIsMissing) {
  const std::string whole = HelpFileOf({{"MAIN", kMainLines}, {"OTHER", {"x"}}});
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
    Show(whole.substr(0, cut));
    ASSERT_EQ(snap.snapshots.size(), 1u);
    ExpectFrame(0);
    const std::string first = Line(0, 0), second = Line(0, 1);
    if (cut == 0) {
      EXPECT_EQ(second, kNoFile);
    } else if (first.empty()) {
      // The index is cut (not found), or the topic's text is (nothing to show).
      EXPECT_TRUE(second == kNotFound || second.empty()) << second;
    } else {
      // Every line shown is the topic's line, the last one perhaps cut short.
      bool short_line = false;
      for (int i = 0; i < 5; ++i) {
        const std::string shown = Line(0, i);
        if (short_line || i >= int(kMainLines.size())) {
          EXPECT_EQ(shown, "") << i;
          continue;
        }
        EXPECT_EQ(kMainLines[size_t(i)].substr(0, shown.size()), shown) << i;
        short_line = shown != kMainLines[size_t(i)];
      }
    }
  }
}

TEST_F(HostileHelpFileTest, AnIndexEndBeyondTheFileReadsOnlyTheEntriesThere) {
  const std::string text = "The main menu.\r\n\xFE\r\n";
  for (int index_end : {0x7FFF, 0xFFFF, 0x8000, 0}) {
    SCOPED_TRACE(index_end);
    const std::string file = RawHelpFile(index_end, {{"MAIN", TextStart(1)}}, text);
    Show(file);
    EXPECT_EQ(Line(0, 0), "The main menu.");
    EXPECT_EQ(Line(0, 1), "");
    Show(file, {}, "ELSEWHERE");  // the walk past the entries finds nothing
    EXPECT_EQ(Line(0, 1), "ERROR: HelpTag ELSEWHERE not found");
    ExpectFrame(0);
  }
}

// Such a topic has no line to show: the window stays empty and whole.
TEST_F(HostileHelpFileTest, ATopicPositionOutsideTheFileShowsAnEmptyWindow) {
  for (int position : {0, -5, 1 << 30, TextStart(1) + 1000}) {
    SCOPED_TRACE(position);
    Show(RawHelpFile(TextStart(1) - 1, {{"MAIN", position}}, "text\r\n\xFE\r\n"));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(Line(0, i), "");
    ExpectFrame(0);
  }
}

TEST_F(HostileHelpFileTest, ATopicWithoutItsClosingLineEndsWithTheFile) {
  Show(RawHelpFile(TextStart(2) - 1, {{"OTHER", TextStart(2)}, {"MAIN", TextStart(2) + 11}},
                   "Other.\r\n\xFE\r\nFirst.\r\nLast, with no line end"));
  EXPECT_EQ(Line(0, 0), "First.");
  EXPECT_EQ(Line(0, 1), "Last, with no line end");
  EXPECT_EQ(Line(0, 2), "");
}

TEST_F(HostileHelpFileTest, MoreThan55LinesShowTheFirst55AndPagingStopsThere) {
  std::string text;
  for (int i = 1; i <= 80; ++i) text += "Line " + std::to_string(i) + "\r\n";
  const std::string pgdn = ExtendedKey(key::kPgDn), down = ExtendedKey(key::kDown);
  std::vector<std::string> keys(5, pgdn);
  keys.insert(keys.end(), 20, down);
  Show(RawHelpFile(TextStart(1) - 1, {{"MAIN", TextStart(1)}}, text + "\xFE\r\n"), keys);
  const size_t last = snap.snapshots.size() - 1;
  EXPECT_EQ(Line(3, 0), "Line 46");  // the fourth page holds lines 46-55 only
  EXPECT_EQ(Line(3, 9), "Line 55");
  EXPECT_EQ(Line(3, 10), "");
  EXPECT_EQ(Line(last, 0), "Line 55");  // scrolled as far as it goes
  EXPECT_EQ(Line(last, 1), "");
  for (size_t shot = 0; shot <= last; ++shot) ExpectFrame(shot);
}

TEST_F(HostileHelpFileTest, LinesOver67CharactersAreCutAtTheWindowEdge) {
  const std::string wide(300, 'W');
  Show(RawHelpFile(TextStart(1) - 1, {{"MAIN", TextStart(1)}},
                   wide + "\r\nnext\r\n" + std::string(68, 'x') + "\r\n\xFE\r\n"));
  EXPECT_EQ(Line(0, 0), std::string(67, 'W'));
  EXPECT_EQ(Line(0, 1), "next");
  EXPECT_EQ(Line(0, 2), std::string(67, 'x'));
  ExpectFrame(0);
}

TEST_F(HostileHelpFileTest, BinaryBytesInATopicStayInsideTheWindow) {
  std::string text;
  for (int b = 0; b < 256; ++b)
    if (b != 13) text += char(b);  // one long line broken only at its Ctrl-Z
  Show(RawHelpFile(TextStart(1) - 1, {{"MAIN", TextStart(1)}}, text + "\r\n\xFE\r\n"));
  ExpectFrame(0);
  EXPECT_EQ(Line(0, 1), "");  // the Ctrl-Z ended the file after the first line
}

}  // namespace
}  // namespace tabrook
