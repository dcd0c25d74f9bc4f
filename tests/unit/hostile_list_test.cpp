// Lists and exception word files that no careful program wrote: NUL bytes,
// no CR-LF, one record of 100 MB, nothing but Ctrl-Z, word files with
// commas, quotes, LF line ends and more than 500 words. Each is refused
// with a message that leaves the list as it was, or runs to the right result.

#include <fstream>
#include <string>
#include <vector>

#include "convert/literal_run.h"
#include "convert/search_replace_run.h"
#include "convert/to_fixed_run.h"
#include "fields/divide_operation.h"
#include "fields/items_file.h"
#include "fields_screen_fixture.h"
#include "filters/filter_run.h"
#include "lists/line_end.h"
#include "verify/verify_run.h"

namespace tabrook {
namespace {

class HostileListTest : public FieldsScreenTest {
 protected:
  // The list's bytes in one read: large lists are compared too.
  std::string WholeList() const {
    std::ifstream in(List(), std::ios::binary | std::ios::ate);
    std::string bytes(size_t(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
  }

  // The BAD_STRUCT topic, shown for a list without CR-LF.
  bool RefusedAsBadStructure() const { return Shown("No CR-LF in this list."); }
};

TEST_F(HostileListTest, NulBytesAreKeptByRecordRunsAndByteRuns) {
  const std::string list("h,i\r\na\0b,\0c\r\n\0\r\nd\0", 18);
  WriteList(list);
  keys.Press("x");
  ASSERT_EQ(RunSearchReplace(0, {{"b", "B"}}), RunOutcome::kFinished);
  EXPECT_EQ(ListBytes(), std::string("h,i\r\na\0B,\0c\r\n\0,\r\nd\0,\r\n", 22));

  WriteList(list);
  keys.Press("x");
  ASSERT_EQ(RunLiteralTranslation({{"b", "B"}}), RunOutcome::kFinished);
  EXPECT_EQ(ListBytes(), std::string("h,i\r\na\0B,\0c\r\n\0\r\nd\0", 18));
}

// Every screen that works record by record looks for a line end first.
TEST_F(HostileListTest, AListWithoutCrLfOrOfOnlyCtrlZIsRefusedAndLeftAsItWas) {
  for (const std::string& list :
       {std::string("a,b\rc,d\r"), std::string("a,b,c"), std::string("\x1A"),
        std::string(kLineEndProbeBytes, 'x') + "\r\n"}) {
    SCOPED_TRACE(list.substr(0, 10));
    WriteList(list);
    keys.snapshots.clear();
    keys.Press(kEsc).Press(kEsc);  // the help window, and whatever follows it
    EXPECT_EQ(VerifyList(), VerifyEnd::kLeaveMenu);
    EXPECT_TRUE(RefusedAsBadStructure());
    keys.Press(kEsc).Press(kEsc);
    DivideOperation();
    EXPECT_TRUE(RefusedAsBadStructure());
    EXPECT_EQ(ListBytes(), list);
    EXPECT_EQ(ScreenStackDepth(), 0);
  }
}

// A run takes such a list as it is: Ctrl-Z ends it, so it has no record.
TEST_F(HostileListTest, ARunOverOnlyCtrlZWritesNoRecordAndAByteRunKeepsIt) {
  WriteList("\x1A\x1A");
  keys.Press("x");
  ASSERT_EQ(RunFilter(0, FilterCodes{}), RunOutcome::kFinished);
  EXPECT_EQ(ListBytes(), "");
  WriteList("\x1A\x1A");
  keys.Press("x");
  ASSERT_EQ(RunLiteralTranslation({{"\x1A", "Z"}}), RunOutcome::kFinished);
  EXPECT_EQ(ListBytes(), "ZZ");
}

// One record of 100 MB is read, changed and written whole by the record
// runs, the verification and the byte runs.
TEST_F(HostileListTest, ARecordOf100MegabytesIsKeptWholeByEveryKindOfRun) {
  const size_t big = 100u << 20;
  std::string record(big, 'a');
  record.replace(big / 2, 6, "needle");
  record.replace(big - 6, 6, "needle");
  const std::string list = "head\r\n" + record + "\r\nlast\r\n";
  std::string changed = record;
  changed.replace(big - 6, 6, "N");
  changed.replace(big / 2, 6, "N");
  const std::string expected = "head\r\n" + changed + "\r\nlast\r\n";

  WriteList(list);
  keys.Press("x");
  ASSERT_EQ(RunSearchReplace(0, {{"needle", "N"}}), RunOutcome::kFinished);
  EXPECT_TRUE(WholeList() == expected);

  WriteList(list);
  keys.Press("x");
  ASSERT_EQ(RunLiteralTranslation({{"needle", "N"}}), RunOutcome::kFinished);
  EXPECT_TRUE(WholeList() == expected);

  WriteList(list);
  keys.Press("x");
  EXPECT_EQ(VerifyList(), VerifyEnd::kBackToMenu);  // one field, as the first record
  EXPECT_TRUE(WholeList() == list);
  EXPECT_FALSE(std::filesystem::exists(dir / "names.bad"));

  WriteList(list);
  keys.Press("x");
  const std::vector<int> widths = {3};
  ASSERT_EQ(ConvertToFixed(widths, true), RunOutcome::kFinished);
  EXPECT_EQ(ListBytes(), "hea\r\naaa\r\nlas\r\n");
}

TEST_F(HostileListTest, WordFilesWithCommasQuotesAndLfLineEndsGiveTheirValues) {
  std::vector<std::string> items;
  TempDir::Write(dir / "Q.SUF", "\"VAN, DER\",JR , \"SR\r\n,,\r\n\"\r\nIII");
  ASSERT_EQ(ReadItemsFile(dir / "Q.SUF", items), -1);
  EXPECT_EQ(items, (std::vector<std::string>{"VAN, DER", "JR ", "SR", "", "", "", "III"}));
  TempDir::Write(dir / "LF.SUF", "JR\nSR\n\nIII\n");
  ASSERT_EQ(ReadItemsFile(dir / "LF.SUF", items), -1);
  EXPECT_EQ(items, (std::vector<std::string>{"JR", "SR", "III"}));
  EXPECT_EQ(ScreenStackDepth(), 0);
}

// The editor holds 500 words at most; Divide takes every word of a file.
TEST_F(HostileListTest, AWordFileOfMoreThan500ValuesIsUsedWholeByDivide) {
  std::string words;
  for (int i = 1; i <= 700; ++i) words += "W" + std::to_string(i) + (i % 7 ? "," : "\r\n");
  TempDir::Write(dir / "BIG.SUF", words);
  TempDir::Write(dir / "BIG.DIV", "\"LAST\"\r\n\"Rt to Left\"\r\n\"BIG\"\r\n\"*DISABLED*\"\r\n");
  WriteList("Name,Zip\r\nJohn Smith W700,1\r\nAnn Lee W1 W650,2\r\nBo Day,3\r\n");
  keys.Press(kEnter).Press(kF5).Press(kEnter).Press(kF10).Press("x");
  DivideOperation();
  EXPECT_EQ(ListBytes(), "Name,LAST,Zip\r\nJohn,Smith W700,1\r\nAnn,Lee W1 W650,2\r\nBo,Day,3\r\n");
  EXPECT_EQ(ScreenStackDepth(), 0);
}

}  // namespace
}  // namespace tabrook
