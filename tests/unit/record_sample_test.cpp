/*
 * Drives one sample of a list's records through OpenSample, SampleNext and SamplePrior, and checks
 * the record shown, its number counted from 1, and the file offsets. The sample is reached through
 * free functions, so its state outlives a single call and has to be closed between tests. Each
 * test first writes LIST.TXT, or leaves it missing, then opens the sample and steps through it.
 * The console double supplies the keys and counts the bells, which is how a refused step is told
 * from one that moved.
 */
#include "lists/record_sample.h"

#include <cerrno>
#include <string>
#include <vector>

#include "faulty_file_system.h"
#include "globals/globals.h"
#include "lists/record_reader.h"
#include "platform/console.h"
#include "scratch_list.h"
#include "screen/windows.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"

namespace tabrook {
namespace {

class RecordSampleTest : public ScreenTest {
 protected:
  RecordSampleTest() { SetColourScheme(true); }
  // Closes the sample even when an ASSERT has left a test early. The body runs before the members
  // are destroyed, so the list directory and the console are still there.
  ~RecordSampleTest() override { CloseSample(); }

  // Writes the records with CR-LF after each; gives their offsets.
  std::vector<int64_t> WriteList(const std::vector<std::string>& records) {
    std::string bytes;
    std::vector<int64_t> starts;
    for (const std::string& r : records) {
      // Taken before the record is added, so it is the offset of its first byte: "a,1", "b,2",
      // "c,3" give 0, 5, 10.
      starts.push_back(int64_t(bytes.size()));
      bytes += r + "\r\n";
    }
    dir.WriteList(bytes);
    return starts;
  }

  ScratchList dir{"LIST", ".TXT"};
  SnapshotConsole keys;
};

TEST_F(RecordSampleTest, ThreeRecordsStepForwardAndBackWithBuzzesAtTheEnds) {
  WriteList({"a,1", "b,2", "c,3"});
  ASSERT_TRUE(OpenSample());
  EXPECT_EQ(SampleRecord(), "a,1");
  EXPECT_EQ(SampleNumber(), 1);
  EXPECT_EQ(SamplePosition(1), 0);

  EXPECT_TRUE(SampleNext());
  EXPECT_TRUE(SampleNext());
  EXPECT_EQ(SampleRecord(), "c,3");
  EXPECT_EQ(SampleNumber(), 3);
  EXPECT_EQ(SamplePosition(3), 10);
  EXPECT_EQ(keys.bells(), 0);

  keys.TypeAhead("x");  // dropped by the buzz
  EXPECT_FALSE(SampleNext());
  EXPECT_EQ(keys.bells(), 1);
  EXPECT_EQ(keys.KeysLeft(), 0u);
  EXPECT_EQ(SampleRecord(), "c,3");
  EXPECT_EQ(SampleNumber(), 3);

  EXPECT_TRUE(SamplePrior());
  EXPECT_EQ(SampleRecord(), "b,2");
  EXPECT_TRUE(SamplePrior());
  EXPECT_EQ(SampleRecord(), "a,1");
  EXPECT_FALSE(SamplePrior());
  EXPECT_EQ(keys.bells(), 2);
  EXPECT_EQ(SampleNumber(), 1);

  // Forward again after going back reads on from the record shown.
  EXPECT_TRUE(SampleNext());
  EXPECT_EQ(SampleRecord(), "b,2");

  CloseSample();
  EXPECT_FALSE(SampleIsOpen());
  EXPECT_EQ(SampleNumber(), 0);
}

TEST_F(RecordSampleTest, HundredAndFiftyRecordsStopAtTheHundredthAndComeBackExactly) {
  // Records of a few kilobytes, so that the hundred cross many read blocks;
  // NUL bytes are kept in the records.
  std::vector<std::string> records;
  for (int i = 1; i <= 150; ++i) {
    // The filler runs from 500 to 4496 bytes, since % binds before +: record 108 gets 500 + 3996,
    // record 109 only 500 + 33.
    std::string r = "R" + std::to_string(i) + "," + std::string(size_t(500 + i * 37 % 4000), 'x');
    // At index 3 the NULs follow the comma in "R7," but split the number in "R105,".
    if (i % 7 == 0) r.insert(3, 3, '\0');
    records.push_back(r);
  }
  const std::vector<std::string>& expected = records;
  const std::vector<int64_t> starts = WriteList(records);

  ASSERT_TRUE(OpenSample());
  // Opening already shows record 1, so 99 steps reach the hundredth.
  for (int s = 2; s <= 100; ++s) ASSERT_TRUE(SampleNext()) << s;
  EXPECT_EQ(SampleNumber(), 100);
  EXPECT_EQ(SampleRecord(), expected[99]);
  // Fifty records still follow, so it is the limit of a hundred that refuses this step, not the
  // end of the list.
  EXPECT_FALSE(SampleNext());
  EXPECT_EQ(keys.bells(), 1);
  EXPECT_EQ(SampleNumber(), 100);

  for (int s = 1; s <= 100; ++s) EXPECT_EQ(SamplePosition(s), starts[size_t(s - 1)]) << s;
  for (int s = 99; s >= 1; --s) {
    ASSERT_TRUE(SamplePrior()) << s;
    EXPECT_EQ(SampleNumber(), s);
    EXPECT_EQ(SampleRecord(), expected[size_t(s - 1)]) << s;
  }
  EXPECT_EQ(keys.bells(), 1);
}

TEST_F(RecordSampleTest, OpeningReadsOnlyTheFirstBlockOfALargeList) {
  std::string bytes;
  for (int i = 0; i < 40000; ++i)
    bytes += "Smith,John,12 Long Street,Somewhere," + std::to_string(i) + "\r\n";
  TempDir::Write(dir / "LIST.TXT", bytes);
  ASSERT_GT(bytes.size(), 16 * DefaultBlockBytes());

  // Set up after the list is written, so that the count starts with the opening.
  FaultyFileSystem files;
  ASSERT_TRUE(OpenSample());
  ASSERT_TRUE(SampleNext());
  EXPECT_EQ(SampleRecord(), "Smith,John,12 Long Street,Somewhere,1");
  EXPECT_LE(files.calls(), 2);  // the opening and one block
}

TEST_F(RecordSampleTest, AnEmptyListGivesAnEmptySampleThatCannotMove) {
  WriteList({});
  ASSERT_TRUE(OpenSample());
  EXPECT_EQ(SampleRecord(), "");
  // An empty list that opens counts as number 1 with an empty record; 0 means that no sample is
  // open.
  EXPECT_EQ(SampleNumber(), 1);
  EXPECT_FALSE(SampleNext());
  EXPECT_FALSE(SamplePrior());
  EXPECT_EQ(keys.bells(), 2);
}

TEST_F(RecordSampleTest, AMissingListIsToldAndOpensNoSample) {
  // Queued ahead because the message comes up inside OpenSample, which has returned before the
  // snapshot is checked.
  keys.Press(" ");
  EXPECT_FALSE(OpenSample());
  ASSERT_EQ(keys.snapshots.size(), 1u);
  EXPECT_NE(keys.Row(0, 12).find("Cannot open LIST.TXT: No such file or directory"),
            std::string::npos);
  EXPECT_FALSE(SampleIsOpen());
  EXPECT_EQ(SampleNumber(), 0);
  EXPECT_FALSE(SampleNext());
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(RecordSampleTest, AFailedStepBackKeepsTheSampleAndTheNextStepStillWorks) {
  WriteList({"a", "b", "c"});
  ASSERT_TRUE(OpenSample());
  ASSERT_TRUE(SampleNext());
  {
    FaultyFileSystem files;
    // A step back opens the list again, so failing that call makes SamplePrior fail. The inner
    // block ends the fault before the next step.
    files.FailFirst(FileCall::kOpenRead, EACCES);
    keys.Press(" ");
    EXPECT_FALSE(SamplePrior());
    ASSERT_EQ(keys.snapshots.size(), 1u);
    EXPECT_NE(keys.Row(0, 12).find("Cannot open LIST.TXT: Permission denied"), std::string::npos);
  }
  EXPECT_EQ(SampleNumber(), 2);
  EXPECT_EQ(SampleRecord(), "b");
  // Reaching "c" shows that the failed step back did not lose the reading place after "b".
  ASSERT_TRUE(SampleNext());
  EXPECT_EQ(SampleRecord(), "c");
  EXPECT_EQ(SampleNumber(), 3);
}

TEST_F(RecordSampleTest, LabelPlacesTheNumberAfterRecord) {
  EXPECT_EQ(SampleLabel(1), "\xB4 Record: 1   \xC3");
  EXPECT_EQ(SampleLabel(100), "\xB4 Record: 100 \xC3");
  // The number is padded to three places, so 1 and 100 give the same width: 1 + 9 + 3 + 1 + 1 =
  // 15, which fills columns 14 to 28 below.
  EXPECT_EQ(SampleLabel(1).size(), 15u);

  WriteList({"a", "b"});
  ASSERT_TRUE(OpenSample());
  ASSERT_TRUE(SampleNext());
  ShowSampleLabel();
  EXPECT_EQ(CharAt(24, 14), 0xB4);
  EXPECT_EQ(RowText(24, 15, 27), " Record: 2   ");
  EXPECT_EQ(CharAt(24, 28), 0xC3);
  EXPECT_EQ(AttrAt(24, 14), WindowText);
}

}  // namespace
}  // namespace tabrook
