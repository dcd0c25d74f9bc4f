/*
 * Drives the ASCII chart, the scan of the current list and its printed report the way a user
 * would, and checks what reaches the screen and the printer. Keys are queued first, because the
 * chart and the scan return when they are left; the console keeps a snapshot of the screen for
 * each key waited for, and the tests then look at these by number. Printed bytes go to a file in
 * the test's own directory and are compared with a report built here independently. The page
 * shown, the help tag, the printer settings and the environment are process-wide, so the fixture
 * and the tests set them up and put them back.
 */
#include "tools/ascii_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "globals/globals.h"
#include "help_file_bytes.h"
#include "lists/processing_frame.h"
#include "scratch_list.h"
#include "screen/menu_table.h"
#include "screen/primitives.h"
#include "screen/windows.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"
#include "tools/ascii_report.h"
#include "tools/ascii_scan.h"
#include "tools/ascii_tools.h"
#include "tools/help.h"
#include "tools/help_file.h"

namespace tabrook {
namespace {

// Press takes a key as a string, so plain and extended keys can stand in one list.
const std::string kEsc(1, key::kEsc);
const std::string kPgDn = ExtendedKey(key::kPgDn), kPgUp = ExtendedKey(key::kPgUp),
                  kDown = ExtendedKey(key::kDown), kUp = ExtendedKey(key::kUp),
                  kF1 = ExtendedKey(key::kF1), kF2 = ExtendedKey(key::kF2),
                  kF3 = ExtendedKey(key::kF3);

// Also keeps the screen each time it is presented, so that what a run shows
// on its way is seen (the scan counter is never waited on).
class PresentingConsole : public SnapshotConsole {
 public:
  // The copy is taken before the base class gets its turn, so it holds the screen exactly as it
  // was handed over.
  void Present() override {
    presented.push_back(VideoMemory());
    SnapshotConsole::Present();
  }
  // Grows by one whole screen per call and is not emptied between runs; it is separate from the
  // snapshots taken when a key is waited for.
  std::vector<ScreenBuffer> presented;
};

// The printed report as the printer must get it, written out from the
// report's description: headings, 64 rows of four entries, a form feed and
// the heading again before row 53, the summary, a final form feed. A CR in
// a LF list is a control character like the others.
std::string ExpectedReport(const ByteCounts& c, const std::string& name, bool graphics,
                           LineEnd line_end = LineEnd::kCrLf) {
  // These are 33 names for the values 0 to 32, in order, so that the place in the list is the
  // value: DLE is the 17th word and stands for 16.
  std::istringstream words(
      "NUL SOH STX ETX EOT ENQ ACK BEL BS HT LF VT FF CR SO SI DLE DC1 DC2 DC3 DC4 NAK SYN "
      "ETB CAN EM SUB ESC FS GS RS US SP");
  std::vector<std::string> mnemonic(std::istream_iterator<std::string>(words), {});
  // Makes room for index 127. The places from 33 to 126 stay empty and are not read, since those
  // values print as themselves.
  mnemonic.resize(128);
  mnemonic[127] = "DEL";
  // The title text without the name is 32 characters long, so the rule is as long as the whole
  // title: 32 + 9 = 41 dashes for names.txt. Each heading takes six lines, which the tests count
  // on when they pick a row by its index.
  auto heading = [&] {
    return std::string(18, ' ') + "ASCII VALUES CONTAINED IN FILE: " + name + "\r\n" +
           std::string(18, ' ') + std::string(32 + name.size(), '-') + "\r\n\r\n\r\n" +
           " Dec  Chr   Count | Dec  Chr   Count | Dec  Chr   Count | Dec  Chr   Count |\r\n" +
           std::string(79, '-') + "\r\n";
  };
  std::string out = heading();
  for (int j = 0; j < 64; ++j) {
    // Rows 0 to 52 go on the first page and the other eleven on the second. The form feed is not
    // followed by a line end, so it becomes the first character of the second title line.
    if (j == 53) out += "\f" + heading();
    // One printed row takes values 64 apart: row 1 holds 1, 65, 129 and 193.
    for (int v = j; v < 256; v += 64) {
      std::string chr;
      // These three cases exclude each other. A character gets a blank before it, to stand in the
      // middle of the three-wide column, while a name such as NUL fills it. A value from 128 up
      // without graphics meets none of them and stays blank.
      if (v >= 33 && v <= 126) chr = std::string(" ") + char(v);
      if (v >= 128 && graphics) chr = std::string(" ") + char(v);
      if (v <= 32 || v == 127) chr = mnemonic[size_t(v)];
      char entry[40];
      // An entry is 19 characters wide, so four make 76. The width of six for the count is a
      // minimum: a longer count pushes the rest of the row to the right and loses no digit.
      std::snprintf(entry, sizeof entry, " %3d  %-3s  %6lld |", v, chr.c_str(),
                    (long long)c[size_t(v)]);
      out += entry;
    }
    out += "\r\n";
  }
  // Counts how many different values occur, not how often: a thousand A and five B give 2. Both
  // ends of a range belong to it.
  auto distinct = [&](std::initializer_list<std::pair<int, int>> ranges) {
    int n = 0;
    for (auto [from, to] : ranges)
      for (int v = from; v <= to; ++v) n += c[size_t(v)] > 0;
    return " " + std::to_string(n) + " \r\n";
  };
  // Nineteen blanks, so the text begins in column 20.
  const std::string at20(19, ' ');
  out += "\r\n\r\n\r\n\r\n\r\n" + std::string(35, ' ') + "S U M M A R Y\r\n" +
         std::string(35, ' ') + "-------------\r\n\r\n";
  // In a LF list just 10 is left out and a CR counts as a control character; in a CR-LF list both
  // 10 and 13 are left out, wherever they stand in the list.
  out += at20 + "Control Characters (Other than CR-LF) :" +
         (line_end == LineEnd::kLf ? distinct({{0, 9}, {11, 31}})
                                   : distinct({{0, 9}, {11, 12}, {14, 31}}));
  // The gaps matter: the comma (44) is in no range here, and the blank (32) and DEL (127) are in
  // no class of the summary at all, though the table above prints their counts.
  out += at20 + "Punctuation Characters                :" +
         distinct({{33, 43}, {45, 47}, {58, 64}, {91, 96}, {123, 126}});
  out += at20 + "Numeric Characters                    :" + distinct({{48, 57}});
  out += at20 + "Upper Case Characters                 :" + distinct({{65, 90}});
  out += at20 + "Lower Case Characters                 :" + distinct({{97, 122}});
  out += at20 + "High Bit Characters                   :" + distinct({{128, 255}});
  return out + "\f";
}

// The printed lines (CR-LF taken off), to look at single rows.
std::vector<std::string> Lines(const std::string& printed) {
  // Whatever follows the last CR-LF becomes a line too, even when empty. For a whole report that
  // is the final form feed alone.
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = printed.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(printed.substr(from, at - from));
  lines.push_back(printed.substr(from));
  return lines;
}

// Looking backwards from position 0 can match nowhere but at the start of the line, so this is a
// test for a prefix. The first such line wins; npos means none.
size_t LineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(start, 0) == 0) return i;
  return std::string::npos;
}

// A run given n keys and the closing Esc leaves n + 1 snapshots, and snapshot i shows the screen
// on which key i was awaited. The tests' indices rest on this.
class AsciiTest : public ScreenTest {
 protected:
  // The members are built before this body runs, so the scratch list is already current and its
  // directory can take the help file. TABROOK_PRINTER is removed so that a value from outside
  // cannot redirect a test's printing.
  AsciiTest() {
    SetColourScheme(true);
    LoadMenuTable();
    TablePage = 0;
    HelpPath = dir / "TABROK.HLP";
    TempDir::Write(HelpPath, HelpFileOf({{"SHOW_ASCII", {"About the chart."}},
                                         {"FILE_ASCII", {"About the scan."}},
                                         {"MAIN", {"The main menu."}}}));
    RunKeyPolling() = {1, 0};
    unsetenv("TABROOK_PRINTER");
  }
  // What is reset here outlives the fixture object: without it the page, the help window's tools
  // or the printer file of one test would carry over into the next.
  ~AsciiTest() override {
    RunKeyPolling() = {};
    unsetenv("TABROOK_PRINTER");
    SetHelpAsciiTools({});
    TablePage = 0;
  }

  std::string List() const { return dir.List(); }
  // Lies inside the scratch directory, so it disappears with it. It is also the place to look for
  // what was printed after PrintToFile.
  std::string Printer() const { return dir / "printed"; }
  // Later reports are added after earlier ones in the same file, so a test that wants a single
  // report from a second run has to remove the file first.
  void PrintToFile() { setenv("TABROOK_PRINTER", Printer().c_str(), 1); }

  // Scans the list with the keys given, then Esc; the screen comes back.
  void Scan(const std::vector<std::string>& keys) {
    // Esc is queued last. Should the table close early or skip a key, something is left in the
    // queue and the count below fails.
    for (const std::string& k : keys) snap.Press(k);
    snap.Press(kEsc);
    ScanListCharacters();
    EXPECT_EQ(snap.KeysLeft(), 0u);
    EXPECT_EQ(ScreenStackDepth(), 0);
  }
  // The counterpart of Scan for the chart, which needs no list file. With no keys given it leaves
  // a single snapshot, the page it opened on.
  void Chart(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) snap.Press(k);
    snap.Press(kEsc);
    ShowAsciiChart();
    EXPECT_EQ(snap.KeysLeft(), 0u);
    EXPECT_EQ(ScreenStackDepth(), 0);
  }

  // Row and column of a value on its page.
  static int RowOf(int v) { return 7 + v % 16; }
  // A page is four blocks of sixteen values, 19 columns apart, starting in columns 5, 24, 43 and
  // 62. The value 233 is 41 within its page, thus in block 2: column 5 + 38 = 43, row 7 + 9 = 16.
  static int ColOf(int v) { return 5 + 19 * (v % 64 / 16); }

  // Declared before the console, so the directory is made first and removed last.
  ScratchList dir;
  PresentingConsole snap;
};

TEST_F(AsciiTest, ChartFrameValuesKeyNamesAndHelpLine) {
  // A screen full of x gives the chart something to dim and to bring back; on a blank screen a
  // failed restore could go unseen.
  PrintRepeat('x', kScreenCells, 1, 1, WindowText);
  const ScreenBuffer before = VideoMemory();
  HelpTag = "MAIN";
  Chart({});
  ASSERT_EQ(snap.snapshots.size(), 1u);
  const int inverse = 0xF1;  // white on bright blue swapped: blue on bright white

  EXPECT_EQ(snap.Row(0, 3, 31, 51), "A S C I I   C H A R T");
  EXPECT_EQ(snap.Row(0, 1, 69, 80), " SHOW_ASCII ");  // the title bar names the screen
  EXPECT_EQ(snap.Row(0, 2, 3, 5), "┌──");
  EXPECT_EQ(snap.Row(0, 4, 3, 5), "├──");
  EXPECT_EQ(snap.Row(0, 4, 21, 23), "─┬─");
  EXPECT_EQ(snap.Row(0, 4, 78, 79), "─┤");
  EXPECT_EQ(snap.Row(0, 5, 4, 23), " Dec  Chr  Keys   │ ");
  EXPECT_EQ(snap.At(0, 5, 4).attr, inverse);
  EXPECT_EQ(snap.At(0, 5, 22).attr, TableHighlight);
  EXPECT_EQ(snap.Row(0, 6, 40, 42), "─┼─");
  EXPECT_EQ(snap.Row(0, 22, 60, 60), "│");
  EXPECT_EQ(snap.Row(0, 23, 59, 61), "─┴─");
  EXPECT_EQ(snap.Row(0, 23, 78, 79), "─┘");

  struct Shown {
    int v;
    const char* text;  // decimal, character and key name as the row shows them
  };
  // Chosen where the key name changes its kind: 8, 9 and 27 have keys of their own while 13 keeps
  // its Ctrl name, 32 is the last value with a name, and 33 starts the values without one.
  for (const Shown& s : std::vector<Shown>{{1, "  1   ☺   Ctrl A"},
                                           {8, "  8   ◘   BakSpc"},
                                           {9, "  9   ○   Tab   "},
                                           {13, " 13   ♪   Ctrl M"},
                                           {16, " 16   ►   Ctrl P"},
                                           {27, " 27   ←   Esc   "},
                                           {28, " 28   ∟   Ctrl \\"},
                                           {31, " 31   ▼   Ctrl -"},
                                           {32, " 32       Space "},
                                           {33, " 33   !         "},
                                           {48, " 48   0         "},
                                           {63, " 63   ?         "}}) {
    // Sixteen columns take in the decimal, the character and the key name. For 48 that is row 7,
    // columns 62 to 77.
    EXPECT_EQ(snap.Row(0, RowOf(s.v), ColOf(s.v), ColOf(s.v) + 15), s.text) << s.v;
    EXPECT_EQ(snap.At(0, RowOf(s.v), ColOf(s.v)).attr, TableHighlight) << s.v;
  }
  // The cell is read raw, six columns after the decimal of value 0, since the code itself is what
  // matters here.
  EXPECT_EQ(snap.At(0, 7, 11).ch, 0);  // the character 0 itself

  const std::string help = "PgUp or PgDn for Next Table" + std::string(35, ' ') + "Esc to Quit";
  // The parts add up to the full 80 columns: 3 + 27 + 35 + 11 + 4.
  EXPECT_EQ(snap.Row(0, 25), std::string(3, ' ') + help + std::string(4, ' '));
  EXPECT_EQ(snap.At(0, 25, 1).attr, HighlightColour);
  EXPECT_EQ(snap.At(0, 1, 20).attr, BackgroundColour);  // the title bar redrawn
  EXPECT_EQ(snap.At(0, 24, 1).attr, DimText);           // what lies behind, dimmed

  // Compares characters and colours of the whole screen. The tag must be back as well, after
  // SHOW_ASCII stood in the title bar meanwhile.
  EXPECT_TRUE(VideoMemory() == before);
  EXPECT_EQ(HelpTag, "MAIN");
}

TEST_F(AsciiTest, PagesTurnWithinTheFourAndTheChartReopensOnTheLastShown) {
  // PgDn x3 to 192, Down past the end, PgUp, Up, Up to 0, PgUp before the first.
  Chart({kPgDn, kDown, kPgDn, kDown, kPgUp, kUp, kUp, kUp, kPgDn, "p", "P", kDown});
  // The first value on the page before each key and before the Esc. The repeated 192 is the Down
  // on the last page, the repeated 0 the Up on the first, and the three 64s are the two presses of
  // P that change nothing.
  const int first_of[] = {0, 64, 128, 192, 192, 128, 64, 0, 0, 64, 64, 64, 128};
  ASSERT_EQ(snap.snapshots.size(), std::size(first_of));
  for (size_t shot = 0; shot < std::size(first_of); ++shot) {
    const int v = first_of[shot];
    char text[12];
    std::snprintf(text, sizeof text, "%3d", v);
    EXPECT_EQ(snap.Row(shot, 7, 5, 7), text) << shot;
    // The last value of a page stands bottom right, so together with the first one the whole range
    // is pinned: 64 to 127, for example.
    std::snprintf(text, sizeof text, "%3d", v + 63);
    EXPECT_EQ(snap.Row(shot, 22, 62, 64), text) << shot;
  }
  // A page redrawn leaves nothing of the one before: no key names past 127.
  EXPECT_EQ(snap.Row(1, 7 + 63 % 16, 62, 77), "127   ⌂   CtrlBS");
  EXPECT_EQ(snap.Row(2, 7 + 63 % 16, 62, 77), "191   ┐         ");
  EXPECT_EQ(snap.At(3, 22, 68).ch, 255);
  // TablePage holds the first value of the page, not a page number.
  EXPECT_EQ(TablePage, 128);
  // In the chart 'P' prints nothing: the screens around it are the same.
  EXPECT_TRUE(snap.snapshots[10] == snap.snapshots[9]);

  // Emptied so that index 0 is the first screen of the reopened chart.
  snap.snapshots.clear();
  Chart({});
  EXPECT_EQ(snap.Row(0, 7, 5, 7), "128");
}

TEST_F(AsciiTest, ScanMarksTheValuesFoundAndStartsOnTheFirstPage) {
  // The zero byte is appended on its own with an explicit length, since a plain C string would end
  // before it.
  TempDir::Write(List(), std::string("AAAB\r\n\xE9\x7F", 8) + std::string(1, '\0'));
  TablePage = 128;  // the chart's last page does not count for the scan
  HelpTag = "MAIN";
  Scan({kPgDn, kPgDn, kPgDn});
  ASSERT_EQ(snap.snapshots.size(), 4u);
  EXPECT_EQ(snap.Row(0, 3, 27, 56), "ASCII VALUES CONTAINED IN FILE");
  EXPECT_EQ(snap.Row(0, 1, 69, 80), " FILE_ASCII ");
  EXPECT_EQ(snap.Row(0, 25, 4, 76), "PgUp or PgDn for Next Table" + std::string(12, ' ') +
                                        "'P' For Hard Copy" + std::string(6, ' ') + "Esc to Quit");
  const std::vector<int> found = {0, 10, 13, 65, 66, 127, 233};
  for (int v = 0; v < 256; ++v) {
    // Each PgDn moves on by 64 values, so the snapshot number is the page number: 233 is looked up
    // in snapshot 3.
    const size_t shot = size_t(v / 64);
    const bool marked = std::find(found.begin(), found.end(), v) != found.end();
    const int attr = marked ? FoundColour : TableHighlight;
    // The decimal and the character six columns on are checked for all 256 values, so a value
    // marked by mistake fails as surely as one missed.
    for (int col : {ColOf(v), ColOf(v) + 6})
      EXPECT_EQ(snap.At(shot, RowOf(v), col).attr, attr) << v;
  }
  EXPECT_EQ(snap.At(0, RowOf(10), ColOf(10) + 10).attr, FoundColour);  // its key name too
  EXPECT_EQ(HelpTag, "MAIN");
  EXPECT_EQ(TablePage, 192);
}

TEST_F(AsciiTest, ScanOfAFileOfOneBlockCountsItAll) {
  // Exactly 4096 bytes with the only y at the very end: a scan that lost the last byte would leave
  // y unmarked.
  TempDir::Write(List(), std::string(4095, 'x') + "y");
  Scan({kPgDn});
  bool counted = false;
  for (const ScreenBuffer& shown : snap.presented) {
    const ScreenBuffer now = VideoMemory();
    // RowText reads the live video memory, so each kept screen is put there for a moment and the
    // current one is then restored. The eight blanks after the number show that nothing is left
    // over behind it.
    VideoMemory() = shown;
    counted = counted || RowText(10, 28, 54) == "Bytes Scanned: 4096        ";
    VideoMemory() = now;
  }
  EXPECT_TRUE(counted);
  for (int v = 64; v < 128; ++v)
    EXPECT_EQ(snap.At(1, RowOf(v), ColOf(v)).attr,
              v == 'x' || v == 'y' ? FoundColour : TableHighlight)
        << v;
}

TEST_F(AsciiTest, EscDuringTheScanAbortsWithoutTables) {
  // Three blocks, so the counter at 4096 instead of 12288 proves that the scan stopped on the way.
  TempDir::Write(List(), std::string(3 * 4096, 'a'));
  snap.PressAfterPolls(1, kEsc);  // seen at the second look, after one block
  snap.Press("x");
  // Called directly, because Scan would queue an Esc more than the single message box takes.
  ScanListCharacters();
  // One snapshot means one wait for a key, the one at the message; no table came up after it.
  ASSERT_EQ(snap.snapshots.size(), 1u);
  EXPECT_NE(snap.Row(0, 15).find("ABORTED"), std::string::npos);
  EXPECT_EQ(snap.Row(0, 10, 28, 46), "Bytes Scanned: 4096");
  EXPECT_NE(snap.Row(0, 9).find("Scanning File..."), std::string::npos);
  EXPECT_EQ(snap.KeysLeft(), 0u);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(AsciiTest, ScanOfAMissingListSaysSoInTheMessageBox) {
  // No list was written, so the directory holds no names.txt. The one key closes the message.
  snap.Press("x");
  ScanListCharacters();
  ASSERT_EQ(snap.snapshots.size(), 1u);
  EXPECT_NE(snap.Row(0, 12).find("names.txt"), std::string::npos) << snap.Row(0, 12);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(AsciiTest, PrintedReportMatchesByteForByte) {
  const std::string bytes =
      std::string("AAAB\r\nx9,\"q\"\t\xE9\x7F", 15) + std::string(1, '\0') + "\r\n";
  ByteCounts counts{};
  // Reading the bytes as unsigned makes \xE9 index 233; as a signed char it could be negative.
  for (unsigned char b : bytes) ++counts[b];
  TempDir::Write(List(), bytes);
  PrintToFile();
  // Two runs, with and without graphics, print into one file, and both the capital and the small
  // letter are tried. The comparison below expects the two reports one after the other.
  GraphicsPrinter = true;
  Scan({"P"});
  GraphicsPrinter = false;
  Scan({"p"});
  const std::string printed = TempDir::Read(Printer());
  const std::string with_graphics = ExpectedReport(counts, "names.txt", true);
  EXPECT_EQ(printed, with_graphics + ExpectedReport(counts, "names.txt", false));
  EXPECT_EQ(snap.bells(), 0);

  const std::vector<std::string> lines = Lines(with_graphics);
  EXPECT_EQ(lines[0], std::string(18, ' ') + "ASCII VALUES CONTAINED IN FILE: names.txt");
  EXPECT_EQ(lines[6],
            "   0  NUL       1 |  64   @        0 | 128   \x80        0 | 192   \xC0        0 |");
  EXPECT_EQ(lines[16],
            "  10  LF        2 |  74   J        0 | 138   \x8A        0 | 202   \xCA        0 |");
  EXPECT_EQ(lines[47],
            "  41   )        0 | 105   i        0 | 169   \xA9        0 | 233   \xE9        1 |");
  // The first line that starts with a form feed is the second page's title. Row 52 stands right
  // before it, and row 53 follows six heading lines later.
  const size_t second = LineStarting(lines, "\f");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(lines[second - 1].substr(0, 18), "  52   4        0 ");
  EXPECT_EQ(lines[second + 6].substr(0, 38), "  53   5        0 | 117   u        0 |");
  const size_t summary = LineStarting(lines, std::string(35, ' ') + "S U M M A R Y");
  ASSERT_NE(summary, std::string::npos);
  // Worked out by hand as a check on the expected report itself: control characters 0 and 9, the
  // double quote without the comma, the digit 9, A and B, q and x, and 233.
  const std::vector<std::string> expected_summary = {
      "Control Characters (Other than CR-LF) : 2 ", "Punctuation Characters                : 1 ",
      "Numeric Characters                    : 1 ", "Upper Case Characters                 : 2 ",
      "Lower Case Characters                 : 2 ", "High Bit Characters                   : 1 "};
  // The title, its rule and a blank line come before the first count, hence the 3.
  for (size_t i = 0; i < expected_summary.size(); ++i)
    EXPECT_EQ(lines[summary + 3 + i], std::string(19, ' ') + expected_summary[i]);
}

TEST_F(AsciiTest, PrintedSummaryCountsDistinctValuesAndGraphicsOffLeavesTheCharacterBlank) {
  TempDir::Write(List(), std::string(1000, 'A') + "BBBBB" + "\xFE");
  PrintToFile();
  Scan({"P"});
  ByteCounts counts{};
  counts['A'] = 1000;
  counts['B'] = 5;
  counts[0xFE] = 1;
  const std::string printed = TempDir::Read(Printer());
  // GraphicsPrinter is not switched on here, so the values from 128 up are expected with a blank
  // in the character column.
  EXPECT_EQ(printed, ExpectedReport(counts, "names.txt", false));
  const std::vector<std::string> lines = Lines(printed);
  EXPECT_EQ(lines[7],
            "   1  SOH       0 |  65   A     1000 | 129            0 | 193            0 |");
  EXPECT_EQ(lines[8],
            "   2  STX       0 |  66   B        5 | 130            0 | 194            0 |");
  EXPECT_NE(printed.find(" 254            1 |"), std::string::npos);
  EXPECT_NE(printed.find("Upper Case Characters                 : 2 \r\n"), std::string::npos);
  EXPECT_NE(printed.find("High Bit Characters                   : 1 \r\n"), std::string::npos);
}

TEST_F(AsciiTest, EmptyListShowsNothingMarkedAndPrintsZeros) {
  TempDir::Write(List(), "");
  PrintToFile();
  // P is pressed on the last page, yet the report still covers all 256 values.
  Scan({kPgDn, kPgDn, kPgDn, "P"});
  for (size_t shot = 0; shot < 4; ++shot)
    for (int row = 7; row <= 22; ++row)
      for (int col : {5, 24, 43, 62}) EXPECT_EQ(snap.At(shot, row, col).attr, TableHighlight);
  const std::string printed = TempDir::Read(Printer());
  EXPECT_EQ(printed, ExpectedReport(ByteCounts{}, "names.txt", false));
  EXPECT_EQ(Lines(printed).back(), "\f");
  EXPECT_NE(printed.find("Control Characters (Other than CR-LF) : 0 \r\n"), std::string::npos);
}

TEST_F(AsciiTest, OnlyTheListsOwnLineEndIsLeftOutOfTheControlCharacters) {
  PrintToFile();
  const struct {
    const char* what;
    std::string list;
    LineEnd line_end;
    const char* control;  // how many control characters the summary counts
  } cases[] = {
      // The first LF decides; a CR before a later LF is data all the same.
      {"a CR in a LF list", "Ann\nBo\r\nCy\x01\n", LineEnd::kLf, "2"},
      // The lone LF is data, but its value is the line end's LF.
      {"a lone LF in a CR-LF list", "Ann\r\nBo\nCy\x01\r\n", LineEnd::kCrLf, "1"},
      {"a list without a LF", "Ann\rBo\x01", LineEnd::kCrLf, "1"},
  };
  for (const auto& c : cases) {
    TempDir::Write(List(), c.list);
    // Without this the reports of the earlier cases would stand before this one, and the
    // comparison of the whole file would fail.
    std::filesystem::remove(Printer());
    snap.snapshots.clear();
    Scan({"P"});
    ByteCounts counts{};
    for (unsigned char b : c.list) ++counts[b];
    const std::string printed = TempDir::Read(Printer());
    EXPECT_EQ(printed, ExpectedReport(counts, "names.txt", false, c.line_end)) << c.what;
    EXPECT_NE(
        printed.find("Control Characters (Other than CR-LF) : " + std::string(c.control) + " \r\n"),
        std::string::npos)
        << c.what;
    // The table marks the CR found, as the printed count of 13 shows it.
    ASSERT_FALSE(snap.snapshots.empty()) << c.what;
    // The CR is marked on screen in all three cases, also where the summary leaves it out as part
    // of the line end.
    EXPECT_EQ(snap.At(0, RowOf(13), ColOf(13)).attr, FoundColour) << c.what;
  }
}

TEST_F(AsciiTest, ReportKeepsLongNamesAndLargeCountsWithinTheLineWidth) {
  ByteCounts counts{};
  counts['A'] = 12345678;
  const std::string name(40, 'n');
  // The report is built straight from counts, with no list file, screen or printer, which allows a
  // count of twelve million.
  const std::vector<std::string> lines =
      Lines(ScanReport(counts, name + ".txt", false, LineEnd::kCrLf));
  // The name does not fit after the heading on an 80-column line: it goes on the next.
  EXPECT_EQ(lines[0], std::string(18, ' ') + "ASCII VALUES CONTAINED IN FILE: ");
  // 18 blanks, 32 characters of title and 44 of name would make 94 columns. The rule below is
  // split at the same place, into 32 and 44 dashes.
  EXPECT_EQ(lines[1], name + ".txt");
  EXPECT_EQ(lines[2], std::string(18, ' ') + std::string(32, '-'));
  EXPECT_EQ(lines[3], std::string(44, '-'));
  // A count of more than six digits is printed whole.
  const size_t row = LineStarting(lines, "   1  SOH");
  ASSERT_NE(row, std::string::npos);
  EXPECT_EQ(lines[row],
            "   1  SOH       0 |  65   A   12345678 | 129            0 | 193            0 |");
  // The widened row still fits: 76 columns and two more for the eight digits make 78.
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(AsciiTest, PrinterNotReadyRingsAndTheTableStays) {
  TempDir::Write(List(), "abc\r\n");
  const char* old_path = std::getenv("PATH");
  const std::string saved = old_path ? old_path : "";
  // The directory holds no programs, so a command looked up through PATH is not found there.
  setenv("PATH", dir.dir().c_str(), 1);  // no spooler to be found
  PrinterPort = 1;
  // P brings up the message and x closes it, so each scan leaves three snapshots: table, message,
  // table again.
  Scan({"P", "x"});
  PrinterPort = 0;  // port 0 does not ask first; the job itself fails
  Scan({"p", "x"});
  // Put back before the ASSERT below, which would leave the test at once and keep the changed PATH
  // for those after it.
  setenv("PATH", saved.c_str(), 1);
  ASSERT_EQ(snap.snapshots.size(), 6u);
  EXPECT_EQ(snap.bells(), 2);
  EXPECT_EQ(snap.Row(1, 12, 32, 48), "Printer Not Ready");
  EXPECT_TRUE(snap.snapshots[2] == snap.snapshots[0]);
  EXPECT_NE(snap.Row(4, 12).find("Not printed:"), std::string::npos);
  EXPECT_TRUE(snap.snapshots[5] == snap.snapshots[3]);
}

TEST_F(AsciiTest, HelpWindowRunsTheRealToolsAndF1InsideOffersNeither) {
  TempDir::Write(List(), "Z\r\n");
  InstallAsciiTools();
  // Help: F2 chart, F1 there (help without tools: F2 and F3 do nothing),
  // Esc, Esc back in help; F3 scan, F1, Esc, Esc; Esc out.
  for (const std::string& k : {kF2, kF1, kF2, kF3, kEsc, kEsc, kF3, kF1, kEsc, kEsc, kEsc})
    snap.Press(k);
  HelpTag = "MAIN";
  ShowHelp(HelpTag);
  EXPECT_EQ(snap.KeysLeft(), 0u);
  EXPECT_EQ(ScreenStackDepth(), 0);
  EXPECT_FALSE(AsciiToolActive);
  EXPECT_EQ(HelpTag, "MAIN");

  ASSERT_EQ(snap.snapshots.size(), 11u);
  EXPECT_EQ(snap.Row(0, 25, 21, 52), " F2 ASCII Chart │ F3 ASCII Scan ");
  EXPECT_EQ(snap.Row(1, 3, 31, 51), "A S C I I   C H A R T");
  EXPECT_EQ(snap.Row(2, 6, 8, 23), "About the chart.");
  // The same columns as in the outer help window, now with both labels blank and the separator
  // still there.
  EXPECT_EQ(snap.Row(2, 25, 21, 52), "                │               ");
  EXPECT_TRUE(snap.snapshots[3] == snap.snapshots[2]);
  EXPECT_TRUE(snap.snapshots[4] == snap.snapshots[2]);
  EXPECT_TRUE(snap.snapshots[5] == snap.snapshots[1]);  // the chart again
  EXPECT_TRUE(snap.snapshots[6] == snap.snapshots[0]);  // the help window again
  EXPECT_EQ(snap.Row(7, 3, 27, 56), "ASCII VALUES CONTAINED IN FILE");
  // The list's CR-LF supplies the value 10, which shows that the real scan ran and not just its
  // frame.
  EXPECT_EQ(snap.At(7, RowOf(10), ColOf(10)).attr, FoundColour);
  EXPECT_EQ(snap.Row(8, 6, 8, 22), "About the scan.");
  EXPECT_TRUE(snap.snapshots[10] == snap.snapshots[0]);
}

}  // namespace
}  // namespace tabrook
