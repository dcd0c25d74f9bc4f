// The conversion runs on real list files: what they write, what AutoSize
// measures, and that Esc leaves everything as it was.

#include <string>
#include <vector>

#include "convert/fixed_record.h"
#include "convert/fixed_sample.h"
#include "convert/layout_value.h"
#include "convert/to_delimited_run.h"
#include "convert/to_fixed_run.h"
#include "globals/globals.h"
#include "platform/console.h"
#include "platform/files.h"
#include "scratch_list.h"
#include "screen/menu_table.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"

namespace tabrook {
namespace {

const std::string kEsc(1, key::kEsc);

class ConvertRunTest : public ScreenTest {
 protected:
  ConvertRunTest() {
    LoadMenuTable();
    RunKeyPolling() = {1, 0};
  }
  ~ConvertRunTest() override { RunKeyPolling() = {}; }

  std::string List() const { return dir.List(); }
  std::string Text() const { return TempDir::Read(List()); }

  // A run that goes through and the key that closes FINISHED.
  RunOutcome ToFixed(std::vector<int> widths, bool crlf) {
    snap.Press("x");
    return ConvertToFixed(widths, crlf);
  }
  RunOutcome ToDelimited(QuoteMode mode, int length, int delimiter, const FieldTable& fields) {
    snap.Press("x");
    return ConvertToDelimited(mode, length, delimiter, fields);
  }

  // The last snapshot: the screen as the run ended, under FINISHED or ABORTED.
  std::string LastRow(int row, int from, int to) const {
    return snap.Row(snap.snapshots.size() - 1, row, from, to);
  }

  ScratchList dir;
  SnapshotConsole snap;
};

TEST_F(ConvertRunTest, DelimitedToFixedWithAndWithoutCrLf) {
  const std::string list = "Smith,Jo,Paris\r\n\"Lee, A\",B\r\nOne,Two,Three,Four";
  TempDir::Write(List(), list);
  snap.Press("x");  // the message of the record that was cut
  ASSERT_EQ(ToFixed({5, 3, 3}, true), RunOutcome::kFinished);
  EXPECT_EQ(Text(), "SmithJo Par\r\nLee, B     \r\nOne  TwoThr\r\n");
  TempDir::Write(List(), list);
  snap.Press("x");
  ASSERT_EQ(ToFixed({5, 3, 3}, false), RunOutcome::kFinished);
  EXPECT_EQ(Text(), "SmithJo ParLee, B     One  TwoThr");  // 3 records x 11 bytes
  EXPECT_EQ(snap.Row(snap.snapshots.size() - 2, 10, 15, 35), "Records Converted : 3");
  // After FINISHED the run tells what it had to leave out.
  EXPECT_NE(LastRow(12, 1, 80).find("Records cut (fields past the layout): 1"), std::string::npos);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(ConvertRunTest, DelimitedToFixedTellsNothingWhenNoRecordWasCut) {
  TempDir::Write(List(), "a,b\r\nc\r\nd,e\r\n");
  ASSERT_EQ(ToFixed({1, 1}, true), RunOutcome::kFinished);
  EXPECT_EQ(Text(), "ab\r\nc \r\nde\r\n");
  EXPECT_EQ(snap.snapshots.size(), 1u);  // FINISHED alone waited for a key
}

TEST_F(ConvertRunTest, EscStopsTheConversionAndKeepsTheList) {
  const std::string list = "a,b\r\nc,d\r\n";
  TempDir::Write(List(), list);
  snap.TypeAhead(kEsc).Press("x");
  EXPECT_EQ(ConvertToFixed(std::vector<int>{1, 1}, true), RunOutcome::kAborted);
  EXPECT_EQ(Text(), list);
  EXPECT_FALSE(FileExists(dir / "names.$$$"));
}

TEST_F(ConvertRunTest, AutoSizeExcludesOrIncludesTheHeader) {
  TempDir::Write(List(),
                 "Surname,FirstName,City\r\nSmith,Jo,Paris\r\n\"Lee, Ann\",Bo,Rome\r\nAl\r\n");
  std::vector<int> widths;
  ASSERT_EQ(AutoSizeScan(true, widths, 3), RunOutcome::kFinished);
  EXPECT_EQ(widths, (std::vector<int>{8, 2, 5}));
  EXPECT_TRUE(snap.snapshots.empty());  // a scan that finishes waits for nothing
  ASSERT_EQ(AutoSizeScan(false, widths, 3), RunOutcome::kFinished);
  EXPECT_EQ(widths, (std::vector<int>{8, 9, 5}));
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(ConvertRunTest, AutoSizeOfOneRecordWithoutItsHeaderIsAllZero) {
  TempDir::Write(List(), "Surname,FirstName\r\n");
  std::vector<int> widths = {4, 4};
  ASSERT_EQ(AutoSizeScan(true, widths, 2), RunOutcome::kFinished);
  EXPECT_EQ(widths, (std::vector<int>{0, 0}));
}

TEST_F(ConvertRunTest, EscInAutoSizeKeepsTheWidths) {
  TempDir::Write(List(), "abc,de\r\nf,g\r\n");
  std::vector<int> widths = {7, 7};
  snap.TypeAhead(kEsc).Press("x");
  EXPECT_EQ(AutoSizeScan(false, widths, 2), RunOutcome::kAborted);
  EXPECT_EQ(widths, (std::vector<int>{7, 7}));
  EXPECT_EQ(LastRow(15, 36, 42), "ABORTED");
  EXPECT_EQ(LastRow(10, 15, 33), "Records Read      :");
  EXPECT_EQ(snap.KeysLeft(), 0u);
}

TEST_F(ConvertRunTest, FixedToDelimitedReadsEveryRecordLengthPlusDelimiter) {
  // L + D = 10: 105 and 106 bytes both hold 11 records, the last one short.
  const FieldTable fields = {{1, 4}, {5, 4}};
  for (const std::string tail : {"BBBBB", "BBBBBB"}) {
    std::string list;
    for (int i = 0; i < 10; ++i) list += "AAAA" + std::to_string(i) + "   \r\n";
    list += tail;
    ASSERT_EQ(list.size(), 100 + tail.size());
    TempDir::Write(List(), list);
    ASSERT_EQ(ToDelimited(QuoteMode::kNeeded, 8, 2, fields), RunOutcome::kFinished);
    const std::string out = Text();
    EXPECT_EQ(out.substr(0, 20), "AAAA,0\r\nAAAA,1\r\nAAAA");
    const std::string last = "AAAA,9\r\nBBBB," + tail.substr(4) + "\r\n";
    ASSERT_GE(out.size(), last.size());
    EXPECT_EQ(out.substr(out.size() - last.size()), last);
    EXPECT_EQ(LastRow(10, 15, 36), "Records Converted : 11");
  }
}

// Records with line ends are read line by line, whatever their lengths: a
// short one gives blank fields, a long one is cut and counted, and the line
// ends and Ctrl-Z bytes after the last record are no record.
TEST_F(ConvertRunTest, FixedToDelimitedReadsEachRecordUpToItsLineEnd) {
  struct Case {
    const char* name;
    std::string list;
    std::string out;
    const char* told;  // the message after FINISHED; empty: none
  };
  const std::vector<Case> cases = {
      {"lines of other lengths", "ab\r\ncde\r\nf\r\nhi\r\n", "a,b\r\nc,d\r\nf,\r\nh,i\r\n",
       "Records cut (bytes past the record length): 1"},
      {"a blank line inside is a record", "ab\r\n\r\nhi", "a,b\r\n,\r\nh,i\r\n", ""},
      {"a tail of line ends and Ctrl-Z", "ab\r\nhi\r\n\r\n\r\n\x1A\x1A", "a,b\r\nh,i\r\n", ""},
      {"a Ctrl-Z before the tail ends the record", "ab\r\nh\x1A\r\n", "a,b\r\nh,\r\n", ""},
      {"a Ctrl-Z inside is data", "a\x1A\r\nhijk\r\nxyz\r\n", "a,\x1A\r\nh,i\r\nx,y\r\n",
       "Records cut (bytes past the record length): 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir::Write(List(), c.list);
    snap.snapshots.clear();
    if (*c.told) snap.Press("x");  // the message box
    ASSERT_EQ(ToDelimited(QuoteMode::kNeeded, 2, 2, {{1, 1}, {2, 1}}), RunOutcome::kFinished);
    EXPECT_EQ(Text(), c.out);
    if (*c.told) {
      EXPECT_NE(LastRow(12, 16, 64).find(c.told), std::string::npos);
    }
    EXPECT_EQ(snap.KeysLeft(), 0u);
  }
}

TEST_F(ConvertRunTest, FixedToDelimitedWithoutLineEnds) {
  // 1000 bytes of records of 100: 10 records. A Ctrl-Z is data here.
  std::string list;
  for (int i = 0; i < 10; ++i)
    list += std::string(50, char('a' + i)) + "\x1A" + std::string(49, ' ');
  TempDir::Write(List(), list);
  ASSERT_EQ(ToDelimited(QuoteMode::kAlways, 100, 0, {{1, 3}, {51, 50}}), RunOutcome::kFinished);
  const std::string out = Text();
  EXPECT_EQ(out.substr(0, 20), "\"aaa\",\"\x1A\"\r\n\"bbb\",\"\x1A\"");
  EXPECT_EQ(out.size(), 10u * 11);
}

TEST_F(ConvertRunTest, RoundTripThroughFixedRecordsGivesTheFields) {
  TempDir::Write(List(), "Smith,J,\"Paris, FR\",75\r\n\"Jones\",,Rome,1\r\nAl,\"B\",C\r\n");
  const std::vector<int> widths = {6, 1, 9, 3};
  ASSERT_EQ(ToFixed(widths, false), RunOutcome::kFinished);
  ASSERT_EQ(Text().size(), 3u * 19);
  const std::string ruler = RulerOfWidths(widths);
  ASSERT_EQ(ToDelimited(QuoteMode::kNeeded, RecordLength(widths), 0, FieldTableOf(ruler, 19)),
            RunOutcome::kFinished);
  EXPECT_EQ(Text(), "Smith,J,\"Paris, FR\",75\r\nJones,,Rome,1\r\nAl,B,C,\r\n");
}

TEST_F(ConvertRunTest, FixedSamplesStepByRecordUpToTheHundredth) {
  std::string list;
  for (int i = 1; i <= 150; ++i) {
    std::string number = std::to_string(i);
    list += number + std::string(6 - number.size(), '.') + "\r\n";
  }
  TempDir::Write(List(), list + "12");  // a short 151st record
  FixedSample sample;
  ASSERT_TRUE(sample.Open(List(), 6, 2).ok());
  EXPECT_EQ(sample.record(), "1.....");
  EXPECT_FALSE(sample.Prior());
  while (sample.Next()) {
  }
  EXPECT_EQ(sample.number(), 100);
  EXPECT_EQ(sample.record(), "100...");
  EXPECT_TRUE(sample.Prior());
  EXPECT_EQ(sample.record(), "99....");

  TempDir::Write(List(), "abcdefghij");  // no delimiter: records of 4, the last short
  ASSERT_TRUE(sample.Open(List(), 4, 0).ok());
  EXPECT_TRUE(sample.Next());
  EXPECT_TRUE(sample.Next());
  EXPECT_EQ(sample.record(), "ij");
  EXPECT_FALSE(sample.Next());
  EXPECT_EQ(sample.number(), 3);
  sample.Close();
}

}  // namespace
}  // namespace tabrook
