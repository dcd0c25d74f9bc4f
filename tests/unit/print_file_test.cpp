#include "verify/print_file.h"

#include <cstdlib>
#include <string>

#include "globals/globals.h"
#include "lists/processing_frame.h"
#include "screen/windows.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"

namespace tabrook {
namespace {

const std::string kEsc(1, key::kEsc);

std::tm FixedTime() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 2;  // March
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 3;
  return t;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// Text padded with blanks up to (not including) the 1-based column.
std::string PadTo(std::string text, int column) {
  if (int(text.size()) < column - 1) text.resize(size_t(column - 1), ' ');
  return text;
}

// The heading and its empty line, for a name short enough for the first tab.
std::string Heading(const std::string& path, int page, int width) {
  const int offset = width - 80;
  std::string line = "FILE : " + Upper(path);
  line = PadTo(line, offset + 48) + "09:05:03";
  line = PadTo(line, offset + 60) + "03-07-2026";
  line = PadTo(line, offset + 70) + "PAGE  " + std::to_string(page);
  return line + "\r\n\r\n";
}

std::string Lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "record " + std::to_string(i) + "\r\n";
  return text;
}

class PrintFileTest : public ScreenTest {
 protected:
  PrintFileTest() {
    SetColourScheme(true);
    SetPrintClock(FixedTime);
    RunKeyPolling() = {1, 0};  // a look at the keyboard before every line
    setenv("TABROOK_PRINTER", printed.c_str(), 1);
    const char* path = std::getenv("PATH");
    saved_path_ = path ? path : "";
  }
  ~PrintFileTest() override {
    SetPrintClock(nullptr);
    RunKeyPolling() = {};
    unsetenv("TABROOK_PRINTER");
    setenv("PATH", saved_path_.c_str(), 1);
  }

  // Prints a file of these bytes, the keys queued answering what follows;
  // gives what reached the printer.
  std::string Print(const std::string& bytes) {
    TempDir::Write(file, bytes);
    PrintFile(file);
    EXPECT_EQ(ScreenStackDepth(), 0);
    EXPECT_EQ(snap.KeysLeft(), 0u);
    return TempDir::Read(printed);
  }
  bool Shown(int row, const std::string& text) const {
    for (size_t i = 0; i < snap.snapshots.size(); ++i)
      if (snap.Row(i, row).find(text) != std::string::npos) return true;
    return false;
  }

  TempDir dir;
  std::string file = dir / "names.bad";
  std::string printed = dir / "printed";
  SnapshotConsole snap;

 private:
  std::string saved_path_;
};

TEST_F(PrintFileTest, PagesOfSixtyLinesUnderTheirHeadings) {
  struct Case {
    const char* name;
    int lines;
    int width;
    std::string expected;
  };
  const std::string h1 = Heading(file, 1, 80), h2 = Heading(file, 2, 80);
  for (const Case& c : {
           Case{"one page", 60, 80, h1 + Lines(1, 60) + "\f"},
           Case{"a second page for the 61st line", 61, 80,
                h1 + Lines(1, 60) + "\f" + h2 + Lines(61, 61) + "\f"},
           Case{"an empty file: only the closing form feed", 0, 80, "\f"},
           Case{"a wide carriage moves the heading", 2, 132,
                Heading(file, 1, 132) + Lines(1, 2) + "\f"},
       }) {
    SCOPED_TRACE(c.name);
    std::remove(printed.c_str());
    CarriageWidth = c.width;
    snap.Press("x");
    EXPECT_EQ(Print(Lines(1, c.lines)), c.expected);
    EXPECT_TRUE(Shown(5, "FINISHED"));
  }
  // On 132 columns the time, the date and the page stand at 100, 112 and 122.
  const std::string wide = Heading(file, 1, 132);
  EXPECT_EQ(wide.find("09:05:03"), 99u);
  EXPECT_EQ(wide.find("03-07-2026"), 111u);
  EXPECT_EQ(wide.find("PAGE  1"), 121u);
}

TEST_F(PrintFileTest, LinePrinterLayoutOfLongNamesAndLines) {
  // A name that passes the time's column: the rest of the heading goes on
  // on the next line from that column.
  const std::string stem = "FILE : " + dir.dir() + "/x.bad";
  const std::string long_dir = dir / std::string(70 - stem.size(), 'd');
  std::filesystem::create_directory(long_dir);
  file = long_dir + "/x.bad";
  const std::string first = "FILE : " + Upper(file);
  ASSERT_EQ(first.size(), 70u);
  snap.Press("x");
  // A line longer than the carriage goes on on the next printed line; one
  // of exactly its width does not.
  const std::string out = Print(std::string(100, 'a') + "\r\n" + std::string(80, 'b') + "\r\n");
  const std::string heading =
      first + "\r\n" + PadTo("", 48) + "09:05:03    03-07-2026PAGE  1\r\n\r\n";
  EXPECT_EQ(out, heading + std::string(80, 'a') + "\r\n" + std::string(20, 'a') + "\r\n" +
                     std::string(80, 'b') + "\r\n\f");
}

TEST_F(PrintFileTest, EscStopsAfterTheCurrentLineAndEndsThePage) {
  snap.PressAfterPolls(3, kEsc);  // seen at the fourth look, before the fourth line
  snap.Press("x");
  EXPECT_EQ(Print(Lines(1, 100)), Heading(file, 1, 80) + Lines(1, 3) + "\f");
  EXPECT_TRUE(Shown(15, "ABORTED"));
  EXPECT_FALSE(Shown(5, "FINISHED"));
}

TEST_F(PrintFileTest, PrinterThatIsNotThereIsTold) {
  unsetenv("TABROOK_PRINTER");
  setenv("PATH", dir.dir().c_str(), 1);  // neither lpstat nor lp can be found
  {
    SCOPED_TRACE("ports 1-3 are asked first");
    PrinterPort = 2;
    snap.Press("x");
    Print(Lines(1, 3));
    EXPECT_TRUE(Shown(12, "Printer Not Ready"));
    EXPECT_EQ(snap.bells(), 1);
  }
  {
    SCOPED_TRACE("port 0 is not asked; the job itself fails");
    snap.snapshots.clear();
    PrinterPort = 0;
    snap.Press("x");
    Print(Lines(1, 3));
    EXPECT_FALSE(Shown(12, "Printer Not Ready"));
    EXPECT_TRUE(Shown(12, "Not printed: the print spooler lp cannot be run"));
    EXPECT_FALSE(Shown(5, "FINISHED"));
  }
  EXPECT_FALSE(std::filesystem::exists(printed));
}

TEST_F(PrintFileTest, WorkingWindowOverTheDimmedScreen) {
  ShowWorking("Printing File... Please Wait");  // 28 characters: column 26
  EXPECT_EQ(RowText(9, 26, 53), "Printing File... Please Wait");
  EXPECT_EQ(AttrAt(9, 26), WindowText);
  EXPECT_EQ(CharAt(7, 19), 0xDA);  // the border one cell outside rows 8-11, columns 20-60
  EXPECT_EQ(CharAt(12, 61), 0xD9);
  EXPECT_NE(RowText(25).find("Working... Press Esc to Abort"), std::string::npos);
  EXPECT_EQ(ScreenStackDepth(), 1);  // the caller restores the screen
  popscr();
}

}  // namespace
}  // namespace tabrook
