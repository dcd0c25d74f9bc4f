// Bytes of real lists that a run must keep, and what it tells when it has to
// leave some out: Ctrl-Z and NUL inside records, fixed records read up to
// their own line ends, and bad records appended to an old bad-records file.

#include <string>
#include <vector>

#include "batch_fixture.h"
#include "convert/fixed_record.h"
#include "convert/layout_value.h"

namespace tabrook {
namespace {

using namespace std::string_literals;

class KeptBytesTest : public BatchTest {
 protected:
  std::string List() const { return TempDir::Read(batch / "names.txt"); }
  void WriteList(const std::string& bytes) const { TempDir::Write(batch / "names.txt", bytes); }
  void WriteLayout(const std::vector<int>& widths) const {
    TempDir::Write(batch / "W.FMT",
                   SettingsBytes({LayoutValue(RecordLength(widths), RulerOfWidths(widths))}));
  }
};

// A Ctrl-Z inside a record and NUL bytes are bytes of their records; only
// Ctrl-Z bytes up to the end of the list are its end mark.
TEST_F(KeptBytesTest, CtrlZAndNulInsideRecordsAreKeptByEveryRecordRun) {
  const std::string list =
      "id,name\r\n1,Ann\r\n2,B\x1A"
      "ob\r\n3,C\0y\r\n4,Dee\r\n"s;
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"verify"}, list},
      {{"header", "delete"}, list.substr(9)},
      {{"filter", "--field", "2", "--settings", "F.FLF"}, list},
  };
  TempDir::Write(batch / "F.FLF",
                 SettingsBytes({"Quotes Only", "All", "*DISABLED*", "Strip Hyphens"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    WriteList(list);
    const BatchResult result = Batch(batch, c.args);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(List(), c.out);
    EXPECT_FALSE(std::filesystem::exists(batch / "names.bad"));
  }
  // The end mark, padding included, is no record; the list is written without it.
  WriteList("a,b\r\nc,d\r\n\x1A\x1A\x1A");
  EXPECT_EQ(Batch(batch, {"verify"}).status, 0);
  EXPECT_EQ(List(), "a,b\r\nc,d\r\n");
}

// The conversion from fixed records, given its layout on the command line:
// lines of other lengths, the blank tail, and a cut told in the summary.
TEST_F(KeptBytesTest, FixedRecordsWithLineEndsAreReadLineByLineAndCutsAreTold) {
  WriteLayout({1, 1});
  WriteList("ab\r\ncde\r\nfg\r\nhi\r\n\r\n\x1A");
  BatchResult result = Batch(batch, {"to-delimited", "--format", "W.FMT"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(List(), "a,b\r\nc,d\r\nf,g\r\nh,i\r\n");
  EXPECT_NE(result.output.find("; Records cut (bytes past the record length): 1"),
            std::string::npos)
      << result.output;

  WriteList("ab\r\ncde\r\n");
  result = Batch(batch, {"to-delimited", "--format", "W.FMT", "--quiet"});
  EXPECT_EQ(
      result.output,
      "tabrook-run: to-delimited names.txt: warning: Records cut (bytes past the record length): "
      "1\n");
}

// Records longer than a read block, as the conversion to fixed records
// writes them, convert back to the fields they came from.
TEST_F(KeptBytesTest, LongFixedRecordsConvertBackToTheirFields) {
  const std::vector<int> widths = {999, 999, 999, 999, 999, 780};
  ASSERT_EQ(RecordLength(widths), 5775);
  WriteLayout(widths);
  std::string list;
  for (int i = 0; i < 3; ++i) list += "a" + std::to_string(i) + ",b,c,d,e,f\r\n";
  WriteList(list);
  ASSERT_EQ(Batch(batch, {"to-fixed", "--format", "W.FMT"}).status, 0);
  ASSERT_EQ(List().size(), 3u * (5775 + 2));
  const BatchResult back = Batch(batch, {"to-delimited", "--format", "W.FMT"});
  EXPECT_EQ(back.status, 0) << back.output;
  EXPECT_EQ(List(), list);
}

// Bad records appended to a bad-records file whose last line has no line end.
TEST_F(KeptBytesTest, ABadRecordAppendedStartsOnALineOfItsOwn) {
  WriteList("a,b\r\nc\r\n");
  TempDir::Write(batch / "names.bad", "10,old,x");
  ASSERT_EQ(Batch(batch, {"verify"}).status, 0);
  EXPECT_EQ(TempDir::Read(batch / "names.bad"), "10,old,x\r\n11,c\r\n");
  ASSERT_EQ(Batch(batch, {"verify"}).status, 0);  // nothing bad now: the file stays
  EXPECT_EQ(TempDir::Read(batch / "names.bad"), "10,old,x\r\n11,c\r\n");
}

}  // namespace
}  // namespace tabrook
