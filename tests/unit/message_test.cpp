/*
 * Checks the message box: where it stands, how it centres and wraps its text, and that it waits
 * for one key and then gives back the screen beneath. The box is gone when ShowMessage returns, so
 * the tests read it from the snapshots the console keeps and use the video memory for the restored
 * screen. The key must be queued before the call.
 */
#include "screen/message.h"

#include <string>
#include <vector>

#include "globals/globals.h"
#include "screen/primitives.h"
#include "screen/windows.h"
#include "snapshot_console.h"
#include "test_support.h"

namespace tabrook {
namespace {

class MessageTest : public ScreenTest {
 protected:
  SnapshotConsole snap;  // made after the fixture's console, so it is the one in use
};

TEST_F(MessageTest, BoxWithCentredTextWaitsForAKeyAndRestoresTheScreen) {
  SetColourScheme(true);
  // A full screen of one letter makes both the dimming behind the box and any cell not restored
  // show up.
  PrintRepeat('x', 2000, 1, 1, WindowText);
  ScreenBuffer before = VideoMemory();
  snap.Press("q");
  ShowMessage("Printer Not Ready");  // 17 characters: column |8.5 - 40| -> 32 (half to even)

  ASSERT_EQ(snap.snapshots.size(), 1u);
  EXPECT_EQ(snap.Row(0, 12, 32, 48), "Printer Not Ready");
  EXPECT_EQ(snap.At(0, 12, 32).attr, WindowText);
  EXPECT_EQ(snap.At(0, 9, 14).ch, 0xDA);  // border one cell outside rows 10-15, cols 15-65
  EXPECT_EQ(snap.At(0, 16, 66).ch, 0xD9);
  EXPECT_EQ(snap.At(0, 9, 14).attr, MakeAttr(WindowFg, WindowBg));
  EXPECT_NE(snap.Row(0, 25).find("Press Any Key to Continue"), std::string::npos);
  EXPECT_NE(snap.Row(0, 25).find("F1 Help"), std::string::npos);
  EXPECT_EQ(snap.At(0, 3, 3).attr, DimText);  // the screen behind is dimmed

  EXPECT_EQ(snap.KeysLeft(), 0u);
  EXPECT_TRUE(VideoMemory() == before);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(MessageTest, EvenLengthTextCentres) {
  snap.Press(ExtendedKey(key::kF1));  // any key, extended ones too
  ShowMessage("ABCDEFGHIJ");          // |5 - 40| = 35
  EXPECT_EQ(snap.Row(0, 12, 35, 44), "ABCDEFGHIJ");
  EXPECT_EQ(snap.KeysLeft(), 0u);
}

TEST_F(MessageTest, ALongTextGoesOnOverTheNextLinesAndNothingOfItIsLost) {
  std::string many;  // 12 lines: the box grows
  for (int i = 1; i <= 80; ++i) many += "word" + std::to_string(i) + " ";
  many += "end";
  // A line holds at most 50 characters: the first text breaks after 44, since directory would
  // bring it to 54. Up to three lines fit the usual box of six inner rows; twelve lines need 14.
  const struct {
    std::string text;
    int top, bottom;     // the box's border rows
    std::string joiner;  // between the shown lines, to give the text again
    std::vector<std::string> lines;
  } cases[] = {
      {"Not printed: /nonexistent/x: No such file or directory",
       9,
       16,
       " ",
       {"Not printed: /nonexistent/x: No such file or", "directory"}},
      {std::string(120, 'x'),
       9,
       16,
       "",
       {std::string(50, 'x'), std::string(50, 'x'), std::string(20, 'x')}},
      {many, 5, 20, " ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The cases share one console, so old snapshots are dropped to keep this box at index 0.
    snap.snapshots.clear();
    snap.Press("q");
    ShowMessage(c.text);
    ASSERT_EQ(snap.snapshots.size(), 1u);
    EXPECT_EQ(snap.At(0, c.top, 14).ch, 0xDA);
    EXPECT_EQ(snap.At(0, c.bottom, 14).ch, 0xC0);
    std::vector<std::string> lines;
    for (int row = c.top + 1; row < c.bottom; ++row) {
      std::string line = snap.Row(0, row, 15, 65);
      // On a blank row nothing is found, so the whole line is erased and then skipped.
      line.erase(0, line.find_first_not_of(' '));
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty()) lines.push_back(line);
    }
    // The long text lists no lines; for it only the joined text below is compared.
    if (!c.lines.empty()) {
      EXPECT_EQ(lines, c.lines);
    }
    std::string shown;
    for (const std::string& line : lines) shown += (shown.empty() ? "" : c.joiner) + line;
    EXPECT_EQ(shown, c.text);
    EXPECT_EQ(ScreenStackDepth(), 0);
  }
}

}  // namespace
}  // namespace tabrook
