// The combine and divide runs through the processing frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fields/combine_operation.h"
#include "fields/divide_operation.h"
#include "globals/globals.h"
#include "lists/processing_frame.h"
#include "scratch_list.h"
#include "screen/menu_table.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"

namespace tabrook {
namespace {

const std::string kEsc(1, key::kEsc);

class FieldsRunTest : public ScreenTest {
 protected:
  FieldsRunTest() {
    LoadMenuTable();
    // EscLeavesTheListAsItWas counts polls, and its four records are all the run it has for them.
    RunKeyPolling() = {1, 0};
  }
  // The polling setting outlives the fixture, so it goes back to its default for the tests that
  // follow.
  ~FieldsRunTest() override { RunKeyPolling() = {}; }

  std::string List() const { return dir.List(); }
  // The progress window's counter as the FINISHED or ABORTED window shows it.
  std::string Counter(size_t shot) const { return snap.Row(shot, 10, 27, 52); }

  ScratchList dir;
  SnapshotConsole snap;
};

TEST_F(FieldsRunTest, CombineRewritesEveryRecordAndCountsThem) {
  // The separator is added only between two filled fields: ",Ann" gives "Ann" and "Lee," gives
  // "Lee". Records without a second field stay as they are but still count, as does the header,
  // which makes 6.
  TempDir::Write(List(), "Last,First,Zip\r\nSmith,John,1\r\n,Ann,2\r\nLee,,3\r\nshort\r\n\r\n");
  snap.Press("x");
  EXPECT_EQ(RunCombine(1, 2, " "), 0);
  EXPECT_EQ(TempDir::Read(List()),
            "Last First,Zip\r\nSmith John,1\r\nAnn,2\r\nLee,3\r\nshort\r\n\r\n");
  ASSERT_EQ(snap.snapshots.size(), 1u);
  EXPECT_EQ(snap.Row(0, 5, 36, 43), "FINISHED");
  EXPECT_EQ(Counter(0), "Records Changed : 6       ");
  EXPECT_NE(snap.Row(0, 9, 25, 55).find("COMBINING..."), std::string::npos);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(FieldsRunTest, DivideNamesTheNewFieldAndDividesTheRest) {
  TempDir::Write(List(), "Name,Zip\r\nJohn Smith Jr,1\r\nJohn De Van Buren,2\r\nSmith,3\r\n\r\n");
  // Matching ignores case: "JR" keeps "Jr" with "Smith", and the prefixes chain, so "De Van Buren"
  // stays whole.
  const std::vector<std::string> suffixes = {"JR", "III"}, prefixes = {"VAN", "DE"};
  snap.Press("x");
  EXPECT_EQ(RunDivide(DivideDirection::kRightToLeft, 1, "LAST", {suffixes, prefixes}), 0);
  EXPECT_EQ(TempDir::Read(List()),
            "Name,LAST,Zip\r\nJohn,Smith Jr,1\r\nJohn,De Van Buren,2\r\nSmith,,3\r\n\r\n");
  EXPECT_EQ(Counter(0), "Records Changed : 5       ");
  EXPECT_NE(snap.Row(0, 9, 25, 55).find("DIVIDING"), std::string::npos);

  // Without this, Counter(0) would read the first run's window again.
  snap.snapshots.clear();
  // From the left the cut comes after the first name with its prefix, so "Van Buren" stays whole,
  // while "Jr" becomes the rest.
  TempDir::Write(List(), "Name\r\nVan Buren Martin\r\nSmith Jr\r\n");
  snap.Press("x");
  EXPECT_EQ(RunDivide(DivideDirection::kLeftToRight, 1, "REST", {suffixes, prefixes}), 0);
  EXPECT_EQ(TempDir::Read(List()), "Name,REST\r\nVan Buren,Martin\r\nSmith,Jr\r\n");
  EXPECT_EQ(Counter(0), "Records Changed : 3       ");
}

TEST_F(FieldsRunTest, EscLeavesTheListAsItWas) {
  const std::string list = "a,b\r\nc,d\r\ne,f\r\ng,h\r\n";
  struct Case {
    const char* name;
    bool at_keep_question;
    int polls;
  };
  for (const Case& c : {Case{"keep question", true, 0}, Case{"during the run", false, 2}}) {
    for (bool divide : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (divide ? " divide" : " combine"));
      TempDir::Write(List(), list);
      // Set in both cases, so that the keep question comes up only where a key is queued for it.
      OfferBackup = c.at_keep_question;
      if (c.at_keep_question) {
        snap.Press(kEsc);
      } else {
        // Esc arrives after two polls, when the run is already under way, so the output begun by
        // then must be dropped.
        snap.PressAfterPolls(c.polls, kEsc);
        snap.Press("x");  // closes ABORTED
      }
      const int cancelled =
          divide ? RunDivide(DivideDirection::kRightToLeft, 1, "N", {}) : RunCombine(1, 2, " ");
      EXPECT_EQ(cancelled, -1);
      EXPECT_EQ(TempDir::Read(List()), list);
      EXPECT_FALSE(std::filesystem::exists(dir / "names.$$$"));
      // No key may be left over: a window that failed to open would leave its key in the queue.
      EXPECT_EQ(snap.KeysLeft(), 0u);
      EXPECT_EQ(ScreenStackDepth(), 0);
    }
  }
}

}  // namespace
}  // namespace tabrook
