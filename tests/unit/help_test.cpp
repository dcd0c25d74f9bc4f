#include "tools/help.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "globals/globals.h"
#include "help_file_bytes.h"
#include "screen/primitives.h"
#include "screen/windows.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"
#include "tools/help_file.h"

namespace tabrook {
namespace {

std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("Line " + std::to_string(i));
  return lines;
}

// Topic text starts at row 6, column 8; line i of a page is on row 5 + i.
std::string TextRow(const SnapshotConsole& snap, size_t shot, int row) {
  std::string text = snap.Row(shot, row, 8, 74);
  return text.erase(text.find_last_not_of(' ') + 1);
}

const char* const kPgDnHint = " PgDn or ↓ for NEXT ";
const char* const kPgUpHint = " PgUp or ↑ for PRIOR ";

bool HasPgDnHint(const SnapshotConsole& snap, size_t shot) {
  return snap.Row(shot, 22, 51, 70) == kPgDnHint;
}
bool HasPgUpHint(const SnapshotConsole& snap, size_t shot) {
  return snap.Row(shot, 22, 10, 30) == kPgUpHint;
}

class HelpTest : public ScreenTest {
 protected:
  HelpTest() {
    SetColourScheme(true);
    SetHelpAsciiTools({});
    HelpPath = dir / "TABROK.HLP";
    TempDir::Write(HelpPath, HelpFileOf({{"MAIN", {"The main menu."}},
                                         {"LONG", NumberedLines(20)},
                                         {"FIFTEEN", NumberedLines(15)},
                                         {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", {"Cut tag."}}}));
    unsetenv("TABROOK_PRINTER");
  }
  ~HelpTest() override {
    unsetenv("TABROOK_PRINTER");
    SetHelpAsciiTools({});
  }

  // Presses the keys, then Esc, and shows the help window for the tag.
  void Run(const std::string& tag, const std::vector<std::string>& keys) {
    for (const std::string& k : keys) snap.Press(k);
    snap.Press(std::string(1, key::kEsc));
    ShowHelp(tag);
    EXPECT_EQ(snap.KeysLeft(), 0u);
    EXPECT_EQ(ScreenStackDepth(), 0);
  }

  TempDir dir;
  SnapshotConsole snap;
};

const std::string kPgDn = ExtendedKey(key::kPgDn), kPgUp = ExtendedKey(key::kPgUp),
                  kDown = ExtendedKey(key::kDown), kUp = ExtendedKey(key::kUp);

TEST_F(HelpTest, WindowFrameAndKeyBarAndScreenComesBack) {
  PrintRepeat('x', kScreenCells, 1, 1, WindowText);
  const ScreenBuffer before = VideoMemory();
  HelpTag = "VERIFY";
  Run("MAIN", {});

  EXPECT_EQ(snap.Row(0, 4, 29, 52), "Help at Your Finger Tips");
  EXPECT_EQ(snap.At(0, 4, 29).attr, TableHighlight);
  EXPECT_EQ(snap.Row(0, 5, 5, 7), "├──");
  EXPECT_EQ(snap.Row(0, 5, 74, 75), "─┤");
  EXPECT_EQ(TextRow(snap, 0, 6), "The main menu.");
  EXPECT_EQ(snap.At(0, 6, 8).attr, TableHighlight);
  EXPECT_EQ(snap.Row(0, 22, 5, 6), "└─");
  EXPECT_EQ(snap.Row(0, 22, 75, 75), "┘");
  // Without ASCII tools the places of F2 and F3 stay blank.
  EXPECT_EQ(snap.Row(0, 25), " Enter to Continue │" + std::string(16, ' ') + "│" +
                                 std::string(15, ' ') + "│ 'P' Hard Copy │ F9 Shell  ");
  EXPECT_EQ(snap.At(0, 25, 1).attr, HighlightColour);
  EXPECT_EQ(snap.At(0, 1, 1).attr, DimText);  // the screen behind is dimmed

  EXPECT_TRUE(VideoMemory() == before);
  EXPECT_EQ(HelpTag, "VERIFY");
}

TEST_F(HelpTest, TwentyLineTopicPagesByPageAndByLine) {
  Run("LONG", {kPgDn, kDown, kDown, kDown, kDown, kDown, kPgUp, kPgUp, kPgUp, kUp, kPgDn});
  // 0: first page
  EXPECT_EQ(TextRow(snap, 0, 6), "Line 1");
  EXPECT_EQ(TextRow(snap, 0, 20), "Line 15");
  EXPECT_TRUE(HasPgDnHint(snap, 0));
  EXPECT_FALSE(HasPgUpHint(snap, 0));
  EXPECT_EQ(snap.Row(0, 22, 10, 30), "─────────────────────");
  // 1: PgDn shows lines 16 to 30, only 16 to 20 filled, and only the PgUp hint
  EXPECT_EQ(TextRow(snap, 1, 6), "Line 16");
  EXPECT_EQ(TextRow(snap, 1, 10), "Line 20");
  EXPECT_EQ(TextRow(snap, 1, 11), "");
  EXPECT_FALSE(HasPgDnHint(snap, 1));
  EXPECT_TRUE(HasPgUpHint(snap, 1));
  // 2-5: Down moves on until line 20 stands on the first row, then stops
  EXPECT_EQ(TextRow(snap, 2, 6), "Line 17");
  EXPECT_EQ(TextRow(snap, 5, 6), "Line 20");
  EXPECT_EQ(TextRow(snap, 6, 6), "Line 20");
  EXPECT_EQ(TextRow(snap, 6, 7), "");
  // 7: PgUp from line 20 goes back 15 lines, with both hints
  EXPECT_EQ(TextRow(snap, 7, 6), "Line 5");
  EXPECT_TRUE(HasPgDnHint(snap, 7));
  EXPECT_TRUE(HasPgUpHint(snap, 7));
  // 8, 9: PgUp stops at the first page and redraws it
  EXPECT_EQ(TextRow(snap, 8, 6), "Line 1");
  EXPECT_EQ(TextRow(snap, 9, 6), "Line 1");
  EXPECT_FALSE(HasPgUpHint(snap, 9));
  // 10: Up on the first page does nothing; 11: PgDn pages again
  EXPECT_EQ(TextRow(snap, 10, 6), "Line 1");
  EXPECT_EQ(TextRow(snap, 11, 6), "Line 16");
}

TEST_F(HelpTest, FifteenLineTopicShowsNoHintAndDoesNotPage) {
  Run("FIFTEEN", {kPgDn});
  for (size_t shot : {0u, 1u}) {
    EXPECT_EQ(TextRow(snap, shot, 6), "Line 1");
    EXPECT_EQ(TextRow(snap, shot, 20), "Line 15");
    EXPECT_EQ(
        snap.Row(shot, 22, 5, 75), "└" + [] {
          std::string s;
          for (int i = 0; i < 69; ++i) s += "─";
          return s;
        }() + "┘");
  }
}

TEST_F(HelpTest, TagsMatchExactlyAndAreCutTo26) {
  Run("main", {});
  EXPECT_EQ(TextRow(snap, 0, 7), "ERROR: HelpTag main not found");
  Run("ABCDEFGHIJKLMNOPQRSTUVWXYZ-AND-MORE", {});
  EXPECT_EQ(TextRow(snap, 1, 6), "Cut tag.");
}

TEST_F(HelpTest, UnknownTagSaysSoAndPagingDoesNothing) {
  Run("NO_SUCH_TAG  ", {kPgDn, kDown});
  for (size_t shot : {0u, 1u, 2u}) {
    EXPECT_EQ(TextRow(snap, shot, 6), "");
    EXPECT_EQ(TextRow(snap, shot, 7), "ERROR: HelpTag NO_SUCH_TAG not found");
    EXPECT_FALSE(HasPgDnHint(snap, shot));
  }
}

TEST_F(HelpTest, MissingOrEmptyHelpFileExplainsWhere) {
  const std::vector<std::pair<int, std::string>> expected = {
      {7, "ERROR: Help file not found"},
      {9, "The TABROK.HLP file and TB.EXE files must be in the same"},
      {10, "directory."},
      {12, "Please copy them into the same directory or reinstall the"},
      {13, "Tabrook program files from your original disk."},
      {15, "Refer to the Installation chapter in your manual."},
      {17, "(Looking for HelpTag :MAIN)"},
  };
  HelpPath = dir / "MISSING.HLP";
  Run("MAIN", {kDown});
  TempDir::Write(dir / "EMPTY.HLP", "");
  HelpPath = dir / "EMPTY.HLP";
  Run("MAIN", {});
  for (size_t shot : {0u, 1u, 2u}) {
    for (const auto& [row, text] : expected) EXPECT_EQ(TextRow(snap, shot, row), text) << row;
    EXPECT_EQ(TextRow(snap, shot, 8), "");
  }
}

TEST_F(HelpTest, ShellRunsOnF9AndMarksFilesChanged) {
  Run("MAIN", {ExtendedKey(key::kF9)});
  EXPECT_EQ(snap.shells(), 1);
  EXPECT_TRUE(FilesChanged);
  // The help window is back as it was before the shell.
  ASSERT_EQ(snap.snapshots.size(), 2u);
  EXPECT_TRUE(snap.snapshots[0] == snap.snapshots[1]);
}

TEST_F(HelpTest, HardCopyAppendsTheTopicToThePrinterFile) {
  const std::string printer = dir / "printer.out";
  setenv("TABROOK_PRINTER", printer.c_str(), 1);
  Run("FIFTEEN", {"P", kPgDn});
  Run("NO_SUCH_TAG", {"p"});
  std::string expected;
  for (int i = 1; i <= 15; ++i) expected += "         Line " + std::to_string(i) + "\r\n";
  expected += "\f";
  expected += "\f";  // a topic that was not found prints only the form feed
  EXPECT_EQ(TempDir::Read(printer), expected);
  EXPECT_EQ(snap.bells(), 0);
}

TEST_F(HelpTest, PrinterNotReadyRingsAndSaysSoAndTheWindowStays) {
  // No TABROOK_PRINTER and no spooler on the search path.
  const char* old_path = std::getenv("PATH");
  const std::string saved = old_path ? old_path : "";
  setenv("PATH", dir.dir().c_str(), 1);
  PrinterPort = 2;
  Run("MAIN", {"P", "x"});
  PrinterPort = 0;  // port 0 does not ask; the job itself fails
  Run("MAIN", {"P", "x"});
  setenv("PATH", saved.c_str(), 1);

  ASSERT_EQ(snap.snapshots.size(), 6u);
  EXPECT_EQ(snap.bells(), 2);
  EXPECT_EQ(snap.Row(1, 12, 32, 48), "Printer Not Ready");
  EXPECT_NE(snap.Row(1, 25).find("Press Any Key to Continue"), std::string::npos);
  EXPECT_TRUE(snap.snapshots[2] == snap.snapshots[0]);  // the help window again
  EXPECT_NE(snap.Row(4, 12).find("Not printed: the print spooler lp cannot be run"),
            std::string::npos);
}

// ASCII tools that note what they saw and open help from inside, as F1 in
// the chart does.
struct ToolLog {
  int chart_runs = 0, scan_runs = 0;
  bool active_inside = false;
};
ToolLog tool_log;
void FakeChart() {
  ++tool_log.chart_runs;
  tool_log.active_inside = AsciiToolActive;
  ShowHelp("MAIN");
}
void FakeScan() {
  ++tool_log.scan_runs;
  tool_log.active_inside = AsciiToolActive;
}

TEST_F(HelpTest, AsciiToolsRunFromTheHelpWindowAndTheInnerWindowOffersNeither) {
  tool_log = {};
  SetHelpAsciiTools({FakeChart, FakeScan});
  ListName = "names";
  // F2 opens the chart, whose F1 opens help: F2 and F3 there do nothing.
  Run("MAIN", {ExtendedKey(key::kF2), ExtendedKey(key::kF2), ExtendedKey(key::kF3),
               std::string(1, key::kEsc), ExtendedKey(key::kF3)});
  EXPECT_EQ(tool_log.chart_runs, 1);
  EXPECT_EQ(tool_log.scan_runs, 1);
  EXPECT_TRUE(tool_log.active_inside);
  EXPECT_FALSE(AsciiToolActive);
  EXPECT_EQ(snap.Row(0, 25, 21, 52), " F2 ASCII Chart │ F3 ASCII Scan ");
  EXPECT_EQ(snap.Row(1, 25, 21, 52), "                │               ");  // inner window
}

TEST_F(HelpTest, WithoutAListTheScanIsNeitherOfferedNorRun) {
  tool_log = {};
  SetHelpAsciiTools({FakeChart, FakeScan});
  ListName.clear();
  Run("MAIN", {ExtendedKey(key::kF3)});
  EXPECT_EQ(tool_log.scan_runs, 0);
  EXPECT_EQ(snap.Row(0, 25, 21, 52), " F2 ASCII Chart │               ");
}

}  // namespace
}  // namespace tabrook
