// Lists whose lines end in LF alone: every operation gives what it gives on
// the same list with CR-LF, each CR-LF turned into LF, in the list and in
// its family's files; a lone CR in a LF list and a lone LF in a CR-LF list
// stay in their records as data.

#include <gtest/gtest.h>

#include <string>

#include "batch_fixture.h"
#include "every_operation_runs.h"
#include "lists/processing_frame.h"
#include "snapshot_console.h"

namespace tabrook {
namespace {

// Every CR-LF of the bytes turned into LF.
std::string ToLf(std::string bytes) {
  for (size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos;) bytes.erase(at, 1);
  return bytes;
}

DirectoryFiles ToLf(DirectoryFiles files) {
  for (auto& [name, bytes] : files) bytes = ToLf(bytes);
  return files;
}

// The list with a record holding `odd` in its second field after its 40th
// record (`end`, "\r\n" or "\n", ends the records).
std::string WithRecord(const std::string& list, const std::string& end, char odd) {
  size_t at = 0;
  for (int i = 0; i < 40; ++i) at = list.find(end, at) + end.size();
  return list.substr(0, at) + "x,lone" + odd + "byte,y" + end + list.substr(at);
}

// Every byte `from` of the files turned into `to`.
DirectoryFiles Replaced(DirectoryFiles files, char from, char to) {
  for (auto& [name, bytes] : files) std::replace(bytes.begin(), bytes.end(), from, to);
  return files;
}

class LineEndsTest : public EveryOperationTest {
 protected:
  ~LineEndsTest() override { RunParallel() = {}; }

  // The directory after `op` ran on `list` with `others` beside it, on
  // worker threads when `shared`.
  DirectoryFiles Run(const Operation& op, const std::string& list, const DirectoryFiles& others,
                     bool shared) {
    RunParallel() = {};
    if (shared)
      RunParallel() = {3, 0, 100, true};
    else
      RunParallel().min_list_bytes = INT64_MAX;
    SnapshotConsole user;
    RunOn(op, list, others, user);
    return dir.Files();
  }
};

TEST_F(LineEndsTest, EveryOperationOnALfListGivesTheCrLfResultWithLfLineEnds) {
  ASSERT_TRUE(dir.ok());
  constexpr char kMark = '\x01';  // a byte no operation here touches
  for (const Operation& op : EveryOperation()) {
    SCOPED_TRACE(op.name);
    const DirectoryFiles crlf = Run(op, op.list, op.others, false);
    const std::string lf_list = ToLf(op.list);
    const DirectoryFiles lf_others = ToLf(op.others);
    EXPECT_EQ(Run(op, lf_list, lf_others, false), ToLf(crlf));
    EXPECT_EQ(Run(op, lf_list, lf_others, true), ToLf(crlf));  // the workers' plain batches

    // A lone LF in a CR-LF list and a lone CR in a LF list are bytes of
    // their record: the results are those of a record with another byte there.
    EXPECT_EQ(Run(op, WithRecord(op.list, "\r\n", '\n'), op.others, true),
              Replaced(Run(op, WithRecord(op.list, "\r\n", kMark), op.others, true), kMark, '\n'));
    EXPECT_EQ(Run(op, WithRecord(lf_list, "\n", '\r'), lf_others, true),
              Replaced(Run(op, WithRecord(lf_list, "\n", kMark), lf_others, true), kMark, '\r'));
  }
}

class BatchLineEndsTest : public BatchTest {
 protected:
  std::string List() const { return TempDir::Read(batch / "names.txt"); }
};

// tabrook-run names a LF list's line ends in its summary and writes the
// other form when asked to.
TEST_F(BatchLineEndsTest, TheSummaryNamesLfLineEndsAndTheOtherFormIsWrittenWhenAsked) {
  TempDir::Write(batch / "names.txt", "a,b\nc,d\ne\n");
  BatchResult result = Batch(batch, {"header", "delete"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(List(), "c,d\ne\n");
  EXPECT_EQ(result.output,
            "tabrook-run: header delete names.txt: done: Records Read 3; LF line ends; 10 bytes "
            "read, 6 written\n");

  result = Batch(batch, {"verify", "--line-ends", "crlf"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(List(), "c,d\r\n");
  EXPECT_EQ(TempDir::Read(batch / "names.bad"), "11,e\r\n");
  EXPECT_NE(result.output.find("; LF line ends written as CR-LF;"), std::string::npos)
      << result.output;

  result = Batch(batch, {"header", "create", "--line-ends=lf"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(List(), "Field1,Field2\nc,d\n");
  EXPECT_NE(result.output.find("; CR-LF line ends written as LF;"), std::string::npos)
      << result.output;

  for (const auto& [args, line] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"verify", "--line-ends", "cr"}, "--line-ends must be crlf or lf, not \"cr\""},
           {{"literal", "--pairs", "P", "--line-ends", "lf"},
            "--line-ends is not an option of literal: it writes the list's bytes as they are"}}) {
    result = Batch(batch, args);
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(result.output, line);
  }
  EXPECT_EQ(List(), "Field1,Field2\nc,d\n");
}

}  // namespace
}  // namespace tabrook
