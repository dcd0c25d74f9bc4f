#include "tools/file_viewer.h"

#include <string>
#include <vector>

#include "globals/globals.h"
#include "lists/record_reader.h"
#include "platform/console.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"

namespace tabrook {
namespace {

const std::string kEsc(1, key::kEsc);

// Lines "line 1" ... "line n", each ended by CR-LF.
std::string Numbered(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

class ViewerTest : public ScreenTest {
 protected:
  ViewerTest() { SetColourScheme(true); }

  // Views a file of these bytes with the keys queued in `snap`.
  void View(const std::string& bytes) {
    TempDir::Write(file, bytes);
    ViewFile(file);
  }
  // The 70 text columns of a window row (1-19) in the last snapshot.
  std::string TextRow(int r) const { return snap.Row(Last(), r + 3, 5, 74); }
  std::string Mark(int r) const { return snap.Row(Last(), r + 3, 75, 75); }
  std::string LowerBorder() const { return snap.Row(Last(), 23, 7, 47); }
  size_t Last() const { return snap.snapshots.size() - 1; }
  static std::string Padded(const std::string& text) {
    return text + std::string(70 - text.size(), ' ');
  }

  TempDir dir;
  std::string file = dir / "view.txt";
  SnapshotConsole snap;
};

TEST_F(ViewerTest, WindowShowsTheFileAndComesBackWithTheCallersTag) {
  HelpTag = "VERIFY";
  const ScreenBuffer before = VideoMemory();
  snap.Press(kEsc);
  View(Numbered(3));

  ASSERT_EQ(snap.snapshots.size(), 1u);
  EXPECT_EQ(snap.Row(0, 3, 6, 21 + int(file.size()) + 1), " VIEWING FILE : " + file + " ");
  EXPECT_EQ(snap.At(0, 3, 6).attr, HighlightColour);
  EXPECT_EQ(snap.Row(0, 23, 53, 71), " Press Esc to Exit ");
  EXPECT_EQ(LowerBorder(), " Left Offset :  1    \u2500\u2500\u2500\u2500\u2500 Record :  1   ");
  EXPECT_EQ(TextRow(1), Padded("line 1"));
  EXPECT_EQ(snap.At(0, 4, 5).attr, DimText);
  EXPECT_EQ(TextRow(4), Padded(""));
  EXPECT_NE(snap.Row(0, 25).find("Viewing File, Use Cursor Keys to Scroll"), std::string::npos);
  EXPECT_NE(snap.Row(0, 1).find(" VIEW_FILE "), std::string::npos);  // the title bar's tag
  EXPECT_EQ(snap.At(0, 3, 4).ch, 0xDA);  // the border one cell outside rows 4-22, columns 5-75
  EXPECT_EQ(snap.At(0, 23, 76).ch, 0xD9);

  EXPECT_EQ(HelpTag, "VERIFY");
  EXPECT_EQ(ScreenStackDepth(), 0);
  EXPECT_EQ(snap.KeysLeft(), 0u);
  // The title bar was redrawn for the viewer; the rest is as it was.
  for (int row = 2; row <= 25; ++row) {
    ScreenBuffer now = VideoMemory();
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(now[CellIndex(row, col)].ch, before[CellIndex(row, col)].ch) << row << "," << col;
  }
}

TEST_F(ViewerTest, FileThatCannotBeReadIsToldWithoutAWindow) {
  HelpTag = "VERIFY";
  snap.Press("x");
  ViewFile(dir / "gone.txt");
  ASSERT_EQ(snap.snapshots.size(), 1u);
  EXPECT_NE(snap.Row(0, 12).find("Cannot open gone.txt: No such file or directory"),
            std::string::npos);
  EXPECT_EQ(snap.Row(0, 3).find("VIEWING FILE"), std::string::npos);
  EXPECT_EQ(HelpTag, "VERIFY");
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(ViewerTest, DownStopsWithTheLastLineOnTheBottomRow) {
  struct Case {
    int lines, downs;
    int top;  // the first line shown at the end
    int buzzes;
  };
  for (const Case& c : {Case{10, 1, 1, 1}, Case{30, 12, 12, 1}, Case{30, 11, 12, 0},
                        Case{19, 1, 1, 1}, Case{20, 2, 2, 1}, Case{0, 1, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines, " + std::to_string(c.downs) + " downs");
    snap.snapshots.clear();
    const int bells = snap.bells();
    for (int i = 0; i < c.downs; ++i) snap.Press(key::kDown);
    snap.Press(kEsc);
    View(Numbered(c.lines));
    EXPECT_EQ(snap.bells() - bells, c.buzzes);
    for (int r = 1; r <= 19; ++r) {
      const int line = c.top + r - 1;
      EXPECT_EQ(TextRow(r), Padded(line <= c.lines ? "line " + std::to_string(line) : ""))
          << "row " << r;
    }
    EXPECT_EQ(snap.Row(Last(), 23, 33, 47),
              " Record : " + (" " + std::to_string(c.top) + "   ").substr(0, 4) + " ");
  }
}

TEST_F(ViewerTest, UpAndLeftBuzzAtTheStartHomeGoesBack) {
  snap.Press(key::kUp).Press(key::kLeft);                        // two buzzes
  snap.Press(key::kDown).Press(key::kRight).Press(key::kRight);  // line 2, from character 3
  snap.Press(key::kUp).Press(key::kLeft);                        // line 1, from character 2
  snap.Press(key::kHome).Press(kEsc);
  View(Numbered(25));
  EXPECT_EQ(snap.bells(), 2);
  ASSERT_EQ(snap.snapshots.size(), 9u);  // one before each key
  EXPECT_EQ(snap.Row(5, 4, 5, 74), Padded("ne 2"));
  EXPECT_EQ(snap.Row(7, 4, 5, 74), Padded("ine 1"));
  EXPECT_EQ(snap.Row(7, 23, 7, 27), " Left Offset :  2    ");
  EXPECT_EQ(TextRow(1), Padded("line 1"));
  EXPECT_EQ(LowerBorder().substr(0, 21), " Left Offset :  1    ");
}

TEST_F(ViewerTest, TriangleMarksALineThatGoesOnPastTheWindow) {
  const std::string seventy(70, 'a'), seventy_one = std::string(70, 'b') + "c";
  snap.Press(key::kRight).Press(kEsc);
  View(seventy + "\r\n" + seventy_one + "\r\n");
  ASSERT_EQ(snap.snapshots.size(), 2u);
  EXPECT_EQ(snap.Row(0, 4, 75, 75), " ");
  EXPECT_EQ(snap.Row(0, 5, 75, 75), "\u25BA");  // code 16
  EXPECT_EQ(snap.At(0, 5, 75).attr, WindowText);
  EXPECT_EQ(snap.Row(0, 5, 5, 74), std::string(70, 'b'));
  EXPECT_EQ(Mark(2), " ");  // from character 2 on the line has 70 characters
  EXPECT_EQ(TextRow(2), std::string(69, 'b') + "c");
}

TEST_F(ViewerTest, RightHasNoLimit) {
  for (int i = 0; i < 10004; ++i) snap.Press(key::kRight);
  snap.Press(kEsc);
  View("short\r\n" + std::string(80, 'x') + "\r\n");
  EXPECT_EQ(snap.bells(), 0);
  EXPECT_EQ(TextRow(1), Padded(""));
  EXPECT_EQ(TextRow(2), Padded(""));
  EXPECT_EQ(LowerBorder().substr(0, 21), " Left Offset :  1000 ");  // 10005, cut to 5 places
}

TEST_F(ViewerTest, F1ShowsTheViewersTopic) {
  HelpTag = "VERIFY";
  snap.Press(key::kF1).Press(kEsc).Press(kEsc);
  View(Numbered(2));
  EXPECT_EQ(snap.KeysLeft(), 0u);
  ASSERT_EQ(snap.snapshots.size(), 3u);
  EXPECT_NE(snap.Row(1, 4).find("Help at Your Finger Tips"), std::string::npos);
  EXPECT_EQ(snap.Row(2, 4, 5, 10), "line 1");  // the viewer again
  EXPECT_EQ(HelpTag, "VERIFY");
}

// Keeps a copy of the screen as each key is taken, to see how far a page
// was drawn before the key came.
class KeySnapshotConsole : public SnapshotConsole {
 public:
  std::vector<ScreenBuffer> at_key;

 protected:
  std::string NextKey() override {
    std::string k = SnapshotConsole::NextKey();
    if (!k.empty()) at_key.push_back(VideoMemory());
    return k;
  }
};

TEST(ViewerTypingTest, DrawingGivesWayToAKeyAndCompletesAfterwards) {
  ResetGlobals();
  ResetStacks();
  VideoMemory().fill(Cell{});
  KeySnapshotConsole keys;
  SetColourScheme(true);
  TempDir dir;
  TempDir::Write(dir / "v.txt", Numbered(40));
  keys.TypeAhead(ExtendedKey(key::kDown));  // typed before the first page is drawn
  keys.Press(kEsc);
  ViewFile(dir / "v.txt");

  ASSERT_EQ(keys.at_key.size(), 2u);
  const auto text = [](const ScreenBuffer& screen, int row) {
    std::string s;
    for (int col = 5; col <= 10; ++col) s += char(screen[CellIndex(row, col)].ch);
    return s;
  };
  // The first page stopped after its first row when the key was seen.
  EXPECT_EQ(text(keys.at_key[0], 4), "line 1");
  EXPECT_EQ(text(keys.at_key[0], 5), "      ");
  // The page was then drawn again and moved by the key, completely.
  ASSERT_EQ(keys.snapshots.size(), 1u);
  EXPECT_EQ(text(keys.snapshots[0], 4), "line 2");
  EXPECT_EQ(text(keys.snapshots[0], 22), "line 2");
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST(ReadViewLinesTest, KeepsAtMostHundredLinesAndTenThousandCharacters) {
  TempDir dir;
  std::vector<std::string> lines;
  TempDir::Write(dir / "many", Numbered(150));
  ASSERT_TRUE(ReadViewLines(dir / "many", lines).ok());
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines[99], "line 100");

  // 56 lines of 178 characters make 9968; the 57th would pass 10000.
  std::string text;
  for (int i = 0; i < 60; ++i) text += std::string(178, char('A' + i % 26)) + "\r\n";
  TempDir::Write(dir / "long", text);
  ReadViewLines(dir / "long", lines);
  EXPECT_EQ(lines.size(), 56u);

  // Exactly 10000 characters are kept.
  TempDir::Write(dir / "exact", std::string(9990, 'x') + "\r\n" + std::string(10, 'y') + "\r\nz");
  ReadViewLines(dir / "exact", lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], std::string(10, 'y'));

  // A file without line ends is read no further than the limit.
  TempDir::Write(dir / "one", std::string(50000, 'q'));
  ReadViewLines(dir / "one", lines);
  EXPECT_TRUE(lines.empty());

  lines = {"stale"};
  const FileStatus st = ReadViewLines(dir / "missing", lines);
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(st.ok());
}

TEST(ReadViewLinesTest, SplitsAsTheRecordReaderDoes) {
  TempDir dir;
  const std::string bytes[] = {
      "a\r\nb\r\n",
      "a\r\nb",
      "a\rb\r",
      "a\nb\r\n",
      "a\n\rb\r\nc",
      "a\n\r\rb",
      std::string("a\n\0\rb\r\n", 7),
      std::string("a\0b\r\n\0\r\n", 8),
      "a\r\n\x1A"
      "b",
      "ab\x1A"
      "cd\r\n",
      "\r\n\r\n",
      "",
      "\n\r\n",
      "a\r\r\nb",
      "\x1A",
      "a\x1A\x1A",
      "a\r\n\x1A\x1A\r\x1A",
      std::string(4095, 'a') + "\r\nb",  // the LF in the next block read
  };
  for (const std::string& b : bytes) {
    TempDir::Write(dir / "f", b);
    RecordReader reader;
    ASSERT_TRUE(reader.Open(dir / "f").ok());
    std::vector<std::string> records;
    std::string_view record;
    while (reader.ReadRecord(record)) records.emplace_back(record);
    std::vector<std::string> lines;
    ReadViewLines(dir / "f", lines);
    EXPECT_EQ(lines, records) << "bytes: " << b;
  }
}

}  // namespace
}  // namespace tabrook
