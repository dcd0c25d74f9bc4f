/*
 * Checks the replacing of text pairs on three levels: within one field, across the fields of one
 * record, and in a run over a whole list file. A caret at either end of a find ties it to that end
 * of the field, and a mask carried from pair to pair marks inserted characters so that later pairs
 * pass over them. The run tests write a list, queue their keys before the call, and then compare
 * the file's bytes and the counter row. One of them also checks the run against records split,
 * replaced and joined one at a time.
 */
#include "convert/search_replace.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "convert/search_replace_run.h"
#include "globals/globals.h"
#include "lists/delimited.h"
#include "scratch_list.h"
#include "screen/menu_table.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"

namespace tabrook {
namespace {

// The mask goes in empty even when the field is not, so ReplacePairsInField has to size it itself.
// Whatever the pairs insert or delete, one mark per character must remain.
std::string Replaced(std::string field, const TranslatePairs& pairs) {
  std::string mask;
  ReplacePairsInField(field, mask, pairs);
  EXPECT_EQ(mask.size(), field.size());
  return field;
}

TEST(ReplaceInField, PairsOverTheEdgeCases) {
  struct Case {
    const char* what;
    std::string field;
    TranslatePairs pairs;
    std::string result;
  };
  // Pairs run in order, and text that one inserts is closed to the next. "xy" becomes "yy" by the
  // first pair, but only the second y was read, so y to z gives "yz". In "xa" the first pair gives
  // "aba"; the "ba" at its end begins on an inserted b and is skipped. Finds do not overlap: in
  // "aaa" the first two letters go and a single a is left, giving "ba".
  const std::vector<Case> cases = {
      {"inserted text is not searched again", "aa", {{"a", "aa"}}, "aaaa"},
      {"a later pair sees only what was read", "xy", {{"x", "y"}, {"y", "z"}}, "yz"},
      {"every occurrence goes", "abab", {{"ab", ""}}, ""},
      {"occurrences after a deletion", "xabyabz", {{"ab", ""}}, "xyz"},
      {"leading anchor once", "Mr Mrs", {{"^Mr", ""}}, " Mrs"},
      {"leading anchor not at the start", "Dr Mr", {{"^Mr", ""}}, "Dr Mr"},
      {"trailing anchor", "Mrs", {{"s^", ""}}, "Mr"},
      {"trailing anchor once", "ss", {{"s^", "t"}}, "st"},
      {"two carets fill an empty field", "", {{"^^", "n/a"}}, "n/a"},
      {"two carets leave a filled field", "x", {{"^^", "n/a"}}, "x"},
      {"whole field", "X", {{"^X^", "Y"}}, "Y"},
      {"whole field, longer field", "XX", {{"^X^", "Y"}}, "XX"},
      {"whole field to empty", "X", {{"^X^", ""}}, ""},
      {"caret inside matches nothing", "a^b", {{"a^b", "c"}}, "a^b"},
      {"lone caret everywhere", "^a^", {{"^", "-"}}, "-a-"},
      {"anchors see quotes", "\"Smith\"", {{"^Smith", "Jones"}}, "\"Smith\""},
      {"quotes matched as text", "\"Smith\"", {{"^\"Smith", "\"Jones"}}, "\"Jones\""},
      {"case and blanks count", "Ab a b", {{"a b", "X"}, {"ab", "Y"}}, "Ab X"},
      {"replaced text is not anchored again", "ab", {{"^a", "b"}, {"^b", "c"}}, "bb"},
      {"whole field after a change is not free", "a", {{"a", "X"}, {"^X^", "Z"}}, "X"},
      {"trailing anchor on a replaced end", "ab", {{"b", "s"}, {"s^", ""}}, "as"},
      {"overlapping finds", "aaa", {{"aa", "b"}}, "ba"},
      {"a find inside inserted text is skipped", "xa", {{"x", "ab"}, {"ba", "Q"}}, "aba"},
  };
  for (const Case& c : cases) EXPECT_EQ(Replaced(c.field, c.pairs), c.result) << c.what;
}

TEST(ReplaceInField, MaskMarksTheInsertedCharacters) {
  // ReplaceInField is given a mask that already fits the field, here six characters all marked as
  // read.
  std::string field = "Mr Mrs", mask(6, kReadChar);
  ReplaceInField(field, mask, "^Mr", "Mister");
  EXPECT_EQ(field, "Mister Mrs");
  EXPECT_EQ(mask, "++++++----");
  // The anchor picks the s at the end, not the one inside "Mister". Its mark is removed with it,
  // so ten marks become nine and the rest still line up.
  ReplaceInField(field, mask, "s^", "");
  EXPECT_EQ(field, "Mister Mr");
  EXPECT_EQ(mask, "++++++---");
}

// Field number 0 means every field; other numbers count from 1.
TEST(ReplaceInField, RecordsModeTreatsEachFieldAndFieldsModeOnlyOne) {
  std::vector<std::string> fields = {"a", "a", "a"};
  std::string mask;
  ReplacePairsInFields(fields, 0, {{"^a^", "b"}}, mask);
  EXPECT_EQ(fields, (std::vector<std::string>{"b", "b", "b"}));
  // The comma inserted here does not split the field: the vector keeps three entries, and the
  // middle one simply holds "c,d".
  ReplacePairsInFields(fields, 2, {{"b", "c,d"}}, mask);
  EXPECT_EQ(fields, (std::vector<std::string>{"b", "c,d", "b"}));
  // A field number past the last field changes nothing and is no error.
  ReplacePairsInFields(fields, 4, {{"b", "x"}}, mask);
  EXPECT_EQ(fields, (std::vector<std::string>{"b", "c,d", "b"}));
}

// Runs on a list file in a directory of its own.
class SearchReplaceRunTest : public ScreenTest {
 protected:
  // The polling setting is shared state that outlives the fixture, so the destructor resets it for
  // the tests that follow.
  SearchReplaceRunTest() {
    LoadMenuTable();
    RunKeyPolling() = {1, 0};
  }
  ~SearchReplaceRunTest() override { RunKeyPolling() = {}; }

  std::string List() const { return dir.List(); }
  // Reads 50 fixed columns, trailing blanks included, so expected texts must be padded to that
  // width. The last snapshot is used because a test may make several runs; at least one snapshot
  // must exist.
  std::string Counters() const { return snap.Row(snap.snapshots.size() - 1, 10, 15, 64); }

  ScratchList dir;
  SnapshotConsole snap;
};

TEST_F(SearchReplaceRunTest, RecordsModeRewritesEveryFieldButNotTheFirstRecord) {
  // The first record sets the width at two fields and is never rewritten. In the fourth record the
  // quote stands before Mr, so the anchor misses the first field; the third field lies beyond the
  // width. The short last record gains its missing separator. Records two, four and five differ,
  // hence 3 changed.
  TempDir::Write(List(), "Mr,Mr Name\r\nMr,Mr Mrs\r\nDr,x\r\n\"Mr\",Mr,surplus\r\nMr\r\n");
  snap.Press("x");
  EXPECT_EQ(RunSearchReplace(0, {{"^Mr", "Sir"}}), RunOutcome::kFinished);
  // The surplus field stays as it stands.
  EXPECT_EQ(TempDir::Read(List()),
            "Mr,Mr Name\r\nSir,Sir Mrs\r\nDr,x\r\n\"Mr\",Sir,surplus\r\nSir,\r\n");
  EXPECT_EQ(Counters(), "Records Read : 5       Records Changed : 3        ");
  EXPECT_NE(snap.Row(snap.snapshots.size() - 1, 9).find("[TRANSLATING...]"), std::string::npos);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(SearchReplaceRunTest, FieldsModeOnlyThePickedFieldAndACommaAddsASeparator) {
  // Only the second field loses its blank, so "a b,a b" is written as "a b,a,b", a record of three
  // fields. The same blank in the first field stays.
  TempDir::Write(List(), "a,b\r\na b,a b\r\nab,ab\r\n");
  snap.Press("x");
  EXPECT_EQ(RunSearchReplace(2, {{" ", ","}}), RunOutcome::kFinished);
  EXPECT_EQ(TempDir::Read(List()), "a,b\r\na b,a,b\r\nab,ab\r\n");
  EXPECT_EQ(Counters(), "Records Read : 3       Records Changed : 1        ");
}

TEST_F(SearchReplaceRunTest, OneRecordIsCopiedAndAnEmptyFirstRecordLeavesTheList) {
  TempDir::Write(List(), "Mr\r\n");
  snap.Press("x");
  EXPECT_EQ(RunSearchReplace(0, {{"Mr", "Sir"}}), RunOutcome::kFinished);
  EXPECT_EQ(TempDir::Read(List()), "Mr\r\n");
  EXPECT_EQ(Counters(), "Records Read : 1       Records Changed : 0        ");

  // An empty first record has no fields, so there is nothing to rewrite in the later ones, though
  // they hold the find. All three are still read and counted.
  TempDir::Write(List(), "\r\nMr,Mr\r\n\r\n");
  snap.Press("x");
  EXPECT_EQ(RunSearchReplace(0, {{"Mr", "Sir"}}), RunOutcome::kFinished);
  EXPECT_EQ(TempDir::Read(List()), "\r\nMr,Mr\r\n\r\n");
  EXPECT_EQ(Counters(), "Records Read : 3       Records Changed : 0        ");
}

// The run on every field against splitting each record into copies of its
// fields, replacing in them and joining them: random records dense in
// separators, quotes and text the pairs find, with fewer and more fields
// than the first record, and pairs anchored at either end or both.
TEST_F(SearchReplaceRunTest, RecordsModeGivesWhatSplittingAndJoiningGive) {
  const std::vector<TranslatePairs> pair_sets = {
      {{"ab", "X"}},
      {{"^a", "\"\""}, {"b^", ""}},
      {{"^^", "empty"}, {",", ";"}},
      {{"\"", "q"}, {"a b", "ab,"}, {"^ab^", "whole"}},
  };
  // The fixed seed, together with plain modulo instead of a library distribution, gives the same
  // lists on every run, so a failure can be repeated.
  std::mt19937 random(7);
  // The letter a and the comma stand twice to be drawn twice as often as the others.
  const std::string alphabet = "aab ,,\"";
  for (const TranslatePairs& pairs : pair_sets) {
    for (int trial = 0; trial < 5; ++trial) {
      std::string list, expected;
      // The 0 is a placeholder until the first record gives the field count.
      FieldRewrite rewrite(0);
      std::string mask;
      int changed = 0;
      const int records = 60;
      for (int r = 0; r < records; ++r) {
        std::string record;
        // Lengths run from 0 to 13, so empty records occur, the first one among them.
        const int length = int(random() % 14);
        for (int i = 0; i < length; ++i) record += alphabet[random() % alphabet.size()];
        list += record + "\r\n";
        if (r == 0) {
          rewrite = FieldRewrite(CountFields(record));
          expected += record + "\r\n";
          continue;
        }
        std::string out = record;
        // With an empty first record the count stays 0 and the later records are expected
        // unchanged.
        if (rewrite.count() > 0) {
          ReplacePairsInFields(rewrite.Split(record), 0, pairs, mask);
          out = std::string(rewrite.Join());
        }
        // A record counts as changed when its text differs, not when a find was hit.
        changed += out != record;
        expected += out + "\r\n";
      }
      TempDir::Write(List(), list);
      snap.Press("x");
      EXPECT_EQ(RunSearchReplace(0, pairs), RunOutcome::kFinished);
      EXPECT_EQ(TempDir::Read(List()), expected) << "list:\n" << list;
      const std::string counted = std::to_string(changed);
      // The read count fills eight columns and the changed count nine. 60 has two digits, hence
      // the six blanks after it; another number of records may need different padding.
      EXPECT_EQ(Counters(), "Records Read : " + std::to_string(records) +
                                "      Records Changed : " + counted +
                                std::string(9 - counted.size(), ' '));
    }
  }
}

TEST_F(SearchReplaceRunTest, EscBeforeTheSecondRecordLeavesTheList) {
  TempDir::Write(List(), "a\r\na\r\n");
  // Esc arrives only after one poll, so the run has begun when it sees the key. The x is queued
  // for the wait that follows.
  snap.PressAfterPolls(1, std::string(1, key::kEsc)).Press("x");
  EXPECT_EQ(RunSearchReplace(0, {{"a", "b"}}), RunOutcome::kAborted);
  EXPECT_EQ(TempDir::Read(List()), "a\r\na\r\n");
  // An aborted run must also take away its work file.
  EXPECT_FALSE(std::filesystem::exists(dir / "names.$$$"));
}

}  // namespace
}  // namespace tabrook
