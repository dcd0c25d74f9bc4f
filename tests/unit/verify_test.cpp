/*
 * Scripted keys drive VerifyMenu over real files in a scratch directory, and the tests then
 * compare the files left behind and the screens captured on the way. The whole key script has to
 * be queued before the call, because VerifyMenu returns only once the keys have led out of the
 * menu. A key too many shows up in KeysLeft. CountOccurrences and CheckRecord are tested directly
 * first, since the expected results of the runs rest on their rules for quotes and fields.
 */
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "faulty_file_system.h"
#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/processing_frame.h"
#include "scratch_list.h"
#include "screen/menu_table.h"
#include "screen/primitives.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"
#include "verify/verify_menu.h"
#include "verify/verify_record.h"

namespace tabrook {
namespace {

namespace fs = std::filesystem;

// Press takes strings, so each key code becomes a string of length 1.
const std::string kEsc(1, key::kEsc), kEnter(1, key::kEnter);

// Counting goes on behind a match, so "aaa" holds "aa" once and "aaaa" twice. An empty pattern
// gives 0 instead of matching at every position.
TEST(CountOccurrencesTest, CountsFromTheLeftWithoutOverlap) {
  struct Case {
    std::string text, pattern;
    int64_t count;
  };
  for (const Case& c :
       {Case{"", "\"", 0}, Case{"\"a\"b\"", "\"", 3}, Case{"aaaa", "aa", 2}, Case{"aaa", "aa", 1},
        Case{"abcabc", "bc", 2}, Case{"abc", "", 0}, Case{"ab", "abc", 0}})
    EXPECT_EQ(CountOccurrences(c.text, c.pattern), c.count) << c.text << " / " << c.pattern;
}

// An odd number of quotes is reported whatever the field count: a",b,c has three fields against a
// reference of 2, yet gives kQuoteImbalance. An empty record counts as 0 fields, so it passes only
// against a reference of 0.
TEST(CheckRecordTest, QuoteBalanceComesBeforeFieldCount) {
  struct Case {
    std::string record;
    int reference;
    RecordFault fault;
  };
  for (const Case& c : {
           Case{"a,b", 2, RecordFault::kNone},
           Case{"\"a,b\",c", 2, RecordFault::kNone},        // the quoted comma separates nothing
           Case{"a\",b", 2, RecordFault::kQuoteImbalance},  // two fields, yet one stray quote
           Case{"a\",b,c", 2, RecordFault::kQuoteImbalance},
           Case{"a,b,c", 2, RecordFault::kFieldCount},
           Case{"", 2, RecordFault::kFieldCount},
           Case{"", 0, RecordFault::kNone},
           Case{"x", 0, RecordFault::kFieldCount},
       })
    EXPECT_EQ(CheckRecord(c.record, c.reference), c.fault) << c.record;
  // These codes start the lines of the .bad file, as in kMixedBad, so changing them changes the
  // file format.
  EXPECT_EQ(FaultCode(RecordFault::kQuoteImbalance), "10");
  EXPECT_EQ(FaultCode(RecordFault::kFieldCount), "11");
}

// Fixture for the menu runs: it holds the scratch directory and the console that feeds keys and
// keeps snapshots, and sets up the menus, the colours and the keyboard polling that the runs
// depend on.
class VerifyTest : public ScreenTest {
 protected:
  VerifyTest() {
    LoadMenuTable();
    SetColourScheme(true);
    // PressAfterPolls counts looks at the keyboard, so exactly one look for each record fixes the
    // record at which a scripted Esc arrives.
    RunKeyPolling() = {1, 0};  // a look at the keyboard before every record
  }
  // The polling setting is shared state that outlives the fixture, so it is put back for the tests
  // that follow.
  ~VerifyTest() override { RunKeyPolling() = {}; }

  std::string File(const std::string& ext) const { return dir / ("names" + ext); }
  // A missing file gives nullopt and an empty one gives "", so comparisons can tell the two apart.
  std::optional<std::string> Content(const std::string& ext) const {
    if (!fs::exists(File(ext))) return std::nullopt;
    return TempDir::Read(File(ext));
  }
  // A set makes the comparison independent of directory order, and comparing all names also
  // catches working files left behind.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.dir()))
      names.insert(entry.path().filename().string());
    return names;
  }
  // The first snapshot whose row shows the text, or -1.
  int SnapshotWith(int row, const std::string& text) const {
    for (size_t i = 0; i < snap.snapshots.size(); ++i)
      if (snap.Row(i, row).find(text) != std::string::npos) return int(i);
    return -1;
  }

  ScratchList dir;
  SnapshotConsole snap;
};

// A list with every kind of record: the first one has a stray quote but is
// the model (two fields); then a good one, an empty one, a stray quote in a
// record of the wrong count, a quoted comma, and one field too many.
const std::string kMixed =
    "a,b\"\r\n"
    "x,y\r\n"
    "\r\n"
    "\"p,q\r\n"
    "\"m,n\",o\r\n"
    "1,2,3\r\n";
// The first record sets the reference of two fields and stays in spite of its stray quote. The
// record "m,n",o stays too, because its quoted comma separates nothing.
const std::string kMixedKept = "a,b\"\r\nx,y\r\n\"m,n\",o\r\n";
// Each moved record follows its fault code and a comma, in list order. The empty record therefore
// becomes "11," with nothing behind it.
const std::string kMixedBad = "11,\r\n10,\"p,q\r\n11,1,2,3\r\n";
const std::string kOldBad = "11,old record\r\n";

struct Counters {
  int input, output, invalid;
};
// Row 10 of the run's window, columns 5-76, with the counters in their places.
std::string CounterRow(const Counters& c) {
  // The number must not be longer than its width, since the subtraction is unsigned. The labels
  // and widths add up to 14+10 + 15+10 + 16+7 = 72 cells, which is columns 5-76.
  const auto pad = [](int n, size_t width) {
    const std::string text = SignedDecimal(n);
    return text + std::string(width - text.size(), ' ');
  };
  return "Records Input:" + pad(c.input, 10) + "Records Output:" + pad(c.output, 10) +
         "Invalid Records:" + pad(c.invalid, 7);
}

// Each case is a full run from the menu. What matters is the pairing of the ERASE_BAD answer with
// the outcome: K puts new bad records behind the old ones, O replaces the old file or leaves none,
// and an Esc during the run brings back both the list and the earlier .bad file, even after O.
TEST_F(VerifyTest, RunsKeepMoveAndRestoreTheRightRecords) {
  struct Case {
    const char* name;
    std::string list;
    // An empty optional means that no .bad file exists, in which case ERASE_BAD is not asked and
    // erase_answer must be "".
    std::optional<std::string> old_bad;  // the .bad file before the run
    std::string erase_answer;            // keys for ERASE_BAD ("" when it is not asked)
    int esc_after_polls;                 // -1: no Esc during the run
    std::string kept;                    // the list afterwards
    std::optional<std::string> bad;      // the .bad file afterwards
    Counters counters;                   // shown behind FINISHED or ABORTED
  };
  // Input is the sum of the other two: of the six records in kMixed three stay and three are
  // moved.
  const Counters kCounters = {6, 3, 3};
  // Esc seen at the fifth look: four records done, two of them moved.
  const Counters kEscCounters = {4, 2, 2};
  const std::string kAllGood = "h1,h2\r\nv1,v2\r\n";
  for (const Case& c : {
           Case{"mixed records, no earlier bad file",
                kMixed,
                {},
                "",
                -1,
                kMixedKept,
                kMixedBad,
                kCounters},
           Case{"one record: nothing bad, no bad file left",
                "only,one\r\n",
                {},
                "",
                -1,
                "only,one\r\n",
                {},
                {1, 1, 0}},
           Case{"an empty first record lets only empty records pass",
                "\r\nx\r\n\r\n",
                {},
                "",
                -1,
                "\r\n\r\n",
                "11,x\r\n",
                {3, 2, 1}},
           Case{"keep appends", kMixed, kOldBad, "K", -1, kMixedKept, kOldBad + kMixedBad,
                kCounters},
           Case{"keep without new bad records leaves the old file",
                kAllGood,
                kOldBad,
                "K",
                -1,
                kAllGood,
                kOldBad,
                {2, 2, 0}},
           Case{"overwrite starts afresh", kMixed, kOldBad, "O", -1, kMixedKept, kMixedBad,
                kCounters},
           Case{"overwrite without new bad records leaves none",
                kAllGood,
                kOldBad,
                "O",
                -1,
                kAllGood,
                {},
                {2, 2, 0}},
           Case{"esc during the run after keep", kMixed, kOldBad, "K", 4, kMixed, kOldBad,
                kEscCounters},
           Case{"esc during the run after overwrite", kMixed, kOldBad, "O", 4, kMixed, kOldBad,
                kEscCounters},
           Case{"esc during the run without an earlier bad file",
                kMixed,
                {},
                "",
                4,
                kMixed,
                {},
                kEscCounters},
       }) {
    SCOPED_TRACE(c.name);
    // A .bad file left by the case before would bring up ERASE_BAD and take a key meant for a
    // later stop.
    for (const auto& entry : fs::directory_iterator(dir.dir())) fs::remove(entry.path());
    snap.snapshots.clear();
    TempDir::Write(File(".txt"), c.list);
    if (c.old_bad) TempDir::Write(File(".bad"), *c.old_bad);

    snap.Press(kEnter);  // Go
    if (!c.erase_answer.empty()) snap.Press(c.erase_answer);
    if (c.esc_after_polls >= 0) snap.PressAfterPolls(c.esc_after_polls, kEsc);
    snap.Press("x");   // closes FINISHED or ABORTED
    snap.Press(kEsc);  // leaves the VERIFY menu, which came back with Go
    VerifyMenu();

    // With no key left over, the run made all the stops the script was written for.
    EXPECT_EQ(snap.KeysLeft(), 0u);
    // Every screen pushed during the run has been popped again, on the aborted path as well.
    EXPECT_EQ(ScreenStackDepth(), 0);
    EXPECT_EQ(Content(".txt"), c.kept);
    EXPECT_EQ(Content(".bad"), c.bad);
    // The .obd file takes the copy of the earlier .bad file. Neither it nor the .$$$ file may
    // remain, whether the run finished or was aborted.
    EXPECT_FALSE(fs::exists(File(".obd")));
    EXPECT_FALSE(fs::exists(File(".$$$")));
    const bool aborted = c.esc_after_polls >= 0;
    const int closing = SnapshotWith(aborted ? 15 : 5, aborted ? "ABORTED" : "FINISHED");
    // This has to be an ASSERT: -1 turned into size_t below would index far outside the snapshots.
    ASSERT_GE(closing, 0);
    EXPECT_EQ(snap.Row(size_t(closing), 10, 5, 76), CounterRow(c.counters));
  }
}

TEST_F(VerifyTest, RunScreenShowsTheCountersInTheirWindow) {
  TempDir::Write(File(".txt"), kMixed);
  snap.Press(kEnter).Press("x").Press(kEsc);
  VerifyMenu();
  const int shot = SnapshotWith(5, "FINISHED");
  ASSERT_GE(shot, 0);
  const size_t s = size_t(shot);
  EXPECT_EQ(snap.Row(s, 10, 5, 76), CounterRow({6, 3, 3}));
  EXPECT_EQ(snap.Row(s, 9, 3, 17), "\u2554[VERIFYING...]");  // double border with the title
  EXPECT_EQ(snap.At(s, 2, 1).ch, 0xDA);                      // the frame one cell outside rows 3-23
  EXPECT_EQ(snap.At(s, 24, 80).ch, 0xD9);
}

// A failed write must leave the directory as it was before the run. The two blocks share the
// fixture, so the second one starts from the names.txt that the first left untouched.
TEST_F(VerifyTest, DiskFullLeavesEverythingAsItWas) {
  FaultyFileSystem faulty;
  {
    SCOPED_TRACE("the bad records cannot be written");
    TempDir::Write(File(".txt"), kMixed);
    faulty.FailFirst(FileCall::kWrite, ENOSPC);  // the bad records are written out first
    snap.Press(kEnter).Press("x").Press(kEsc);
    VerifyMenu();
    EXPECT_EQ(snap.KeysLeft(), 0u);
    EXPECT_EQ(faulty.fired(), FileCall::kWrite);
    EXPECT_NE(SnapshotWith(12, "Cannot write names.bad: No space left on device"), -1);
    EXPECT_EQ(SnapshotWith(5, "FINISHED"), -1);
    // The exact set of names shows that no partly written names.bad stays behind.
    EXPECT_EQ(Names(), std::set<std::string>{"names.txt"});
    EXPECT_EQ(Content(".txt"), kMixed);
  }
  {
    SCOPED_TRACE("the earlier bad file cannot be copied");
    // The message of the first block would otherwise still be among the snapshots searched below.
    snap.snapshots.clear();
    TempDir::Write(File(".bad"), kOldBad);
    // The fault is armed anew and now hits another file: with an earlier .bad file to overwrite,
    // the first write of the run is the copy to names.obd.
    faulty.FailFirst(FileCall::kWrite, ENOSPC);
    snap.Press(kEnter).Press("O").Press("x").Press(kEsc);  // the message, then Verify is left
    VerifyMenu();
    EXPECT_EQ(snap.KeysLeft(), 0u);
    EXPECT_NE(SnapshotWith(12, "Cannot write names.obd: No space left on device"), -1);
    EXPECT_EQ(Names(), (std::set<std::string>{"names.txt", "names.bad"}));
    EXPECT_EQ(Content(".txt"), kMixed);
    EXPECT_EQ(Content(".bad"), kOldBad);
  }
}

// The extension of the bad file follows the case of the list's own, so the run finds NAMES.BAD,
// asks ERASE_BAD and appends on K. Where file names are case-sensitive, a lower-case .bad would
// appear as a third name.
TEST_F(VerifyTest, UpperCaseListGetsUpperCaseFamily) {
  ListName = "NAMES";
  ListExt = ".TXT";
  TempDir::Write(dir / "NAMES.TXT", kMixed);
  TempDir::Write(dir / "NAMES.BAD", kOldBad);
  snap.Press(kEnter).Press("K").Press("x").Press(kEsc);
  VerifyMenu();
  EXPECT_EQ(Names(), (std::set<std::string>{"NAMES.TXT", "NAMES.BAD"}));
  EXPECT_EQ(TempDir::Read(dir / "NAMES.BAD"), kOldBad + kMixedBad);
}

// One Esc leaves both the question and the menu, so no second one is queued; it would stay in
// KeysLeft.
TEST_F(VerifyTest, EscAtEraseBadLeavesTheMenuAndNothingBehind) {
  TempDir::Write(File(".txt"), kMixed);
  TempDir::Write(File(".bad"), kOldBad);
  snap.Press(kEnter).Press(kEsc);  // Go, then Esc at ERASE_BAD: back to the main menu at once
  VerifyMenu();
  EXPECT_EQ(snap.KeysLeft(), 0u);
  EXPECT_EQ(Content(".txt"), kMixed);
  EXPECT_EQ(Content(".bad"), kOldBad);
  EXPECT_EQ(Names(), (std::set<std::string>{"names.txt", "names.bad"}));
  EXPECT_EQ(ScreenStackDepth(), 0);
  // The hint in row 25 proves that the question was really on the screen; untouched files alone
  // would not show that.
  EXPECT_NE(SnapshotWith(25, "Append Invalid Records to Prior Bad Records File"), -1);
}

// OfferBackup adds the KEEP_BKU question after ERASE_BAD. Answering O must not yet cost the
// earlier .bad file, because the user can still back out here.
TEST_F(VerifyTest, EscAtKeepQuestionAfterOverwriteKeepsTheBadFile) {
  OfferBackup = true;
  TempDir::Write(File(".txt"), kMixed);
  TempDir::Write(File(".bad"), kOldBad);
  snap.Press(kEnter).Press("O").Press(kEsc);  // Go, Overwrite, Esc at KEEP_BKU
  VerifyMenu();
  EXPECT_EQ(snap.KeysLeft(), 0u);
  EXPECT_EQ(Content(".txt"), kMixed);
  EXPECT_EQ(Content(".bad"), kOldBad);
  EXPECT_FALSE(fs::exists(File(".$$$")));
}

// S at KEEP_BKU keeps the list as it was before the run, bad records included, under .bku.
TEST_F(VerifyTest, SaveKeepsTheOldListAsBackup) {
  OfferBackup = true;
  TempDir::Write(File(".txt"), kMixed);
  snap.Press(kEnter).Press("S").Press("x").Press(kEsc);
  VerifyMenu();
  EXPECT_EQ(Content(".txt"), kMixedKept);
  EXPECT_EQ(Content(".bku"), kMixed);
  EXPECT_EQ(Content(".bad"), kMixedBad);
}

TEST_F(VerifyTest, ListWithoutCrLfIsRefusedAsBadStructure) {
  TempDir::Write(File(".txt"), "a,b\rc,d\r");  // line ends of CR alone
  snap.Press(kEnter).Press(kEsc);              // Go; Esc closes the help window and Verify is left
  VerifyMenu();
  EXPECT_EQ(snap.KeysLeft(), 0u);
  EXPECT_EQ(Names(), std::set<std::string>{"names.txt"});
  EXPECT_NE(SnapshotWith(4, "Help at Your Finger Tips"), -1);
}

// Each message is closed by "x" and leads back to the menu, so a single Esc at the end is enough.
TEST_F(VerifyTest, MissingFilesAreToldAndTheMenuStays) {
  TempDir::Write(File(".txt"), kMixed);
  // View BAD, BKU File, Print BAD: each tells of the missing file.
  snap.Press("V").Press("x");
  snap.Press("B").Press("x");
  snap.Press("P").Press("x");
  snap.Press(kEsc);
  VerifyMenu();
  EXPECT_EQ(snap.KeysLeft(), 0u);
  int bad = 0, backup = 0;
  // Snapshots are counted, not messages, so the totals hold only while each message appears in
  // exactly one snapshot. V and P both miss the .bad file, B the .bku file.
  for (size_t i = 0; i < snap.snapshots.size(); ++i) {
    if (snap.Row(i, 12).find("No .bad File Exists for Current File") != std::string::npos) ++bad;
    if (snap.Row(i, 12).find("No .bku File Exists for Current File") != std::string::npos) ++backup;
  }
  EXPECT_EQ(bad, 2);
  EXPECT_EQ(backup, 1);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

}  // namespace
}  // namespace tabrook
