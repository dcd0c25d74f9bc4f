/*
 * Tests the rewriting of list records at two levels. The RecordRewrite tests work in memory: a
 * helper passes the first record to First and the later ones to Next, then hands back the new
 * records with the summed counts. The FilterRunTest cases run the whole filter on a list file,
 * with key presses queued beforehand, and then compare the file's bytes, the counters in the
 * recorded screens and the depth of the screen stack. The first record sets the field count that
 * later records are filled up to, and it is itself copied unchanged.
 */
#include "filters/filter_run.h"

#include <string>
#include <vector>

#include "filters/phone_format.h"
#include "filters/record_rewrite.h"
#include "globals/globals.h"
#include "scratch_list.h"
#include "screen/menu_table.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"

namespace tabrook {
namespace {

const std::string kEsc(1, key::kEsc);

FilterCodes Off() {
  // Zero switches a filter off, so a test can start from here and set just the codes it is about.
  return FilterCodes{0, 0, 0, 0, 0};
}

// The records of a list rewritten as the run does, without the files.
std::vector<std::string> Rewrite(const std::vector<std::string>& records, RecordRewrite rewrite,
                                 int* changed_count = nullptr, int* left_count = nullptr) {
  std::vector<std::string> out;
  int changed_total = 0, left_total = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    // The first record is not counted as changed and must go in before any call of Next, since it
    // fixes the field count.
    if (i == 0) {
      out.emplace_back(rewrite.First(records[i]));
      continue;
    }
    bool changed = false;
    out.emplace_back(rewrite.Next(records[i], changed));
    changed_total += changed;
    // left() is read after each Next and added up, so it is taken as the count for that record and
    // not as a running total.
    left_total += rewrite.left();
  }
  if (changed_count) *changed_count = changed_total;
  if (left_count) *left_count = left_total;
  return out;
}

// Wraps a change that sees the whole record; the other overload also takes a rewrite built for one
// field.
std::vector<std::string> Rewrite(const std::vector<std::string>& records, FieldChange change,
                                 int* changed_count = nullptr) {
  return Rewrite(records, RecordRewrite(std::move(change)), changed_count);
}

FieldChange Filters(int target, FilterCodes codes) {
  // Target and codes are captured by value, so the change stays valid after this function returns.
  // Target 0 applies the codes to every field within the first record's count.
  return [target, codes](std::span<std::string> f) {
    FilterRecordFields(f, target, codes);
    return 0;
  };
}

TEST(RecordRewrite, KeepsTheFirstRecordAndGivesEveryOtherItsFieldCount) {
  FilterCodes both = Off();
  both.spaces = 3;
  int changed = 0;
  // The first record has two fields, so "c" becomes "c," and an empty record becomes ",". In " d ,
  // e , f " the third field lies past that count and keeps its blanks. Each of the five later
  // records differs from its input, hence 5.
  const auto out =
      Rewrite({" h1 , h2 ", " a , b ", "c", "", " d , e , f ", " a,b"}, Filters(0, both), &changed);
  // Fields past the first record's count are kept as they stand.
  EXPECT_EQ(out, (std::vector<std::string>{" h1 , h2 ", "a,b", "c,", ",", "d,e, f ", "a,b"}));
  EXPECT_EQ(changed, 5);
}

TEST(RecordRewrite, FewerFieldsCountAsChangedWithEveryFilterOff) {
  int changed = 0;
  // Only "1" changes, filled up to "1,,". The comma inside "x,y" belongs to the field, so the last
  // record already has three fields.
  const auto out = Rewrite({"a,b,c", "1,2,3", "1", "\"x,y\",2,3"}, Filters(0, Off()), &changed);
  EXPECT_EQ(out, (std::vector<std::string>{"a,b,c", "1,2,3", "1,,", "\"x,y\",2,3"}));
  EXPECT_EQ(changed, 1);
}

TEST(RecordRewrite, QuotesOnlyLetsTheCommaDelimitAndFieldsModeTouchesOneField) {
  FilterCodes quotes = Off();
  // With code 1 the quotes go but the comma inside the field stays, so the result reads as one
  // field more. Code 2 further down takes that comma out too, turning "a,b" into ab.
  quotes.quotes = 1;
  EXPECT_EQ(Rewrite({"n,c", "\"Smith, John\",\" 5\"\"\""}, Filters(0, quotes))[1],
            "Smith, John, 5");
  EXPECT_EQ(Rewrite({"n,c", "\"a,b\",\"c\""}, Filters(2, quotes))[1], "\"a,b\",c");
  quotes.quotes = 2;
  EXPECT_EQ(Rewrite({"n,c", "\"a,b\",\"c\""}, Filters(1, quotes))[1], "ab,\"c\"");
}

TEST(RecordRewrite, AFirstRecordWithoutFieldsLeavesEveryRecordAsItIs) {
  // An empty first record has no fields, so the later records have no field within the count and
  // stay as they are, even with every filter switched on.
  FilterCodes all{1, 4, 1, 1, 1};
  int changed = 0;
  const auto out = Rewrite({"", "\"a b\",c.d", "x-y"}, Filters(0, all), &changed);
  EXPECT_EQ(out, (std::vector<std::string>{"", "\"a b\",c.d", "x-y"}));
  EXPECT_EQ(changed, 0);
}

TEST(RecordRewrite, PhoneFieldOnlyTheTargetAndNothingWhenDisabled) {
  PhoneFormat format;
  ASSERT_TRUE(ValidatePhoneFormat(
      std::string("(") + kAreaMarker + ") " + kPrefixMarker + "-" + kSuffixMarker, format));
  const std::vector<std::string> list = {"name,phone", "Ann,206.555.1212", "Bob,"};
  // Style 1 writes the empty pattern into a blank phone field, while style 2 leaves it blank. A
  // default-made format changes nothing at all.
  EXPECT_EQ(Rewrite(list, PhoneFieldChange(2, 1, format)),
            (std::vector<std::string>{"name,phone", "Ann,(206) 555-1212", "Bob,(   )    -    "}));
  EXPECT_EQ(Rewrite(list, PhoneFieldChange(2, 2, format)),
            (std::vector<std::string>{"name,phone", "Ann,(206) 555-1212", "Bob,"}));
  EXPECT_EQ(Rewrite(list, PhoneFieldChange(2, 1, PhoneFormat{})), list);
}

// The rewrite of one field gives the records, changed counts and numbers
// left that the rewrite of all fields gives, for records with fewer, as
// many and more fields than the first, and for a target past the count.
TEST(RecordRewrite, OneFieldRewriteGivesWhatTheWholeRecordRewriteGives) {
  PhoneFormat format;
  ASSERT_TRUE(ValidatePhoneFormat(
      std::string("(") + kAreaMarker + ") " + kPrefixMarker + "-" + kSuffixMarker, format));
  // The records include a missing field, a quoted comma, an unclosed quote, a line break inside
  // quotes, numbers with extra digits and an empty record, so both ways of rewriting have to agree
  // on how fields are split as well as on how they are changed.
  const std::vector<std::string> list = {"name,phone,x",
                                         "Ann,206.555.1212,1",
                                         "Bob",
                                         "Cy,,",
                                         "Di,\"555-0105, x7\",2,3,4",
                                         "Ed,5550105,\"a",
                                         "Fay,\"206\r\n555 1212\"",
                                         ",,,",
                                         "Gus,2065551212123,z",
                                         ""};
  FilterCodes codes = Off();
  codes.spaces = 3;
  codes.quotes = 1;
  // Target 4 lies past the three fields of the first record.
  for (const int target : {1, 2, 3, 4}) {
    for (const int style : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "field " << target << " style " << style);
      int changed_whole = 0, changed_one = 0, left_whole = 0, left_one = 0;
      EXPECT_EQ(Rewrite(list, RecordRewrite(target, PhoneFieldChange(target, style, format)),
                        &changed_one, &left_one),
                Rewrite(list, RecordRewrite(PhoneFieldChange(target, style, format)),
                        &changed_whole, &left_whole));
      EXPECT_EQ(changed_one, changed_whole);
      EXPECT_EQ(left_one, left_whole);
    }
    int changed_whole = 0, changed_one = 0;
    // The lambda below holds this filter by reference, so it must live until the rewrite is done.
    const FieldFilter filter(codes);
    EXPECT_EQ(Rewrite(list,
                      RecordRewrite(target,
                                    [&](std::string& field) {
                                      filter.Apply(field);
                                      return 0;
                                    }),
                      &changed_one),
              Rewrite(list, Filters(target, codes), &changed_whole));
    EXPECT_EQ(changed_one, changed_whole);
  }
}

// Runs on a list file in a directory of its own.
class FilterRunTest : public ScreenTest {
 protected:
  FilterRunTest() {
    LoadMenuTable();
    // This setting is global and outlives the test, so the destructor puts the default back.
    RunKeyPolling() = {1, 0};
  }
  ~FilterRunTest() override { RunKeyPolling() = {}; }

  std::string List() const { return dir.List(); }

  // The counters on the progress window behind FINISHED.
  std::string Counters() const { return snap.Row(snap.snapshots.size() - 1, 10, 15, 64); }

  ScratchList dir;
  SnapshotConsole snap;
};

TEST_F(FilterRunTest, TenRecordsReadWithTheFirstCopied) {
  std::string list = " Name , Code \r\n";
  // Odd-numbered records also end in a blank. Records 2 to 10 all have something to strip, which
  // gives nine changes out of ten read.
  for (int i = 2; i <= 10; ++i)
    list += " n" + std::to_string(i) + " ,c" + (i % 2 ? " " : "") + "\r\n";
  TempDir::Write(List(), list);
  snap.Press("x");  // closes FINISHED
  FilterCodes both = Off();
  both.spaces = 3;
  EXPECT_EQ(RunFilter(0, both), RunOutcome::kFinished);
  std::string expected = " Name , Code \r\n";
  for (int i = 2; i <= 10; ++i) expected += "n" + std::to_string(i) + ",c\r\n";
  EXPECT_EQ(TempDir::Read(List()), expected);
  // The row is cut at columns 15 to 64, so the expected text has to be 50 characters long,
  // trailing blanks included.
  EXPECT_EQ(Counters(), "Records Read : 10      Records Changed : 9        ");
  EXPECT_NE(snap.Row(snap.snapshots.size() - 1, 9).find("[TRANSLATING...]"), std::string::npos);
  // A depth of zero shows that every saved screen was given back.
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(FilterRunTest, OneRecordAndEscBeforeTheSecond) {
  TempDir::Write(List(), "\"a\"\r\n");
  snap.Press("x");
  // The only record is the first one, so it keeps its quotes although the quotes filter is on.
  EXPECT_EQ(RunFilter(0, FilterCodes{1, 0, 0, 0, 0}), RunOutcome::kFinished);
  EXPECT_EQ(TempDir::Read(List()), "\"a\"\r\n");
  EXPECT_EQ(Counters(), "Records Read : 1       Records Changed : 0        ");

  snap.snapshots.clear();
  TempDir::Write(List(), "a\r\n b\r\n");
  snap.PressAfterPolls(1, kEsc).Press("x");  // Esc seen before the second record
  EXPECT_EQ(RunFilter(0, FilterCodes{1, 3, 0, 0, 0}), RunOutcome::kAborted);
  // An aborted run must leave the original list untouched and no work file behind.
  EXPECT_EQ(TempDir::Read(List()), "a\r\n b\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "names.$$$"));
}

TEST_F(FilterRunTest, DisabledPhoneFormatRewritesOnlyByFieldCount) {
  TempDir::Write(List(), "n,p\r\nA,206-555-1212\r\nB\r\n");
  snap.Press("x");
  // The format is disabled, so the number in A stays as it was. B still gains its missing field
  // and is the one changed record.
  EXPECT_EQ(RunPhoneFilter(2, 1, PhoneFormat{}), RunOutcome::kFinished);
  EXPECT_EQ(TempDir::Read(List()), "n,p\r\nA,206-555-1212\r\nB,\r\n");
  EXPECT_EQ(Counters(), "Records Read : 3       Records Changed : 1        ");
}

TEST_F(FilterRunTest, NumbersWithDigitsTheFormatHasNoPlaceForAreLeftAndTold) {
  PhoneFormat format;
  ASSERT_TRUE(ValidatePhoneFormat(
      std::string("(") + kAreaMarker + ") " + kPrefixMarker + "-" + kSuffixMarker, format));
  TempDir::Write(List(),
                 "n,p,x\r\nA,541.555.0105,1\r\nB,555-0105 x7,2\r\nC,206 555 0100 12,3,4\r\n");
  snap.Press("x").Press("x");  // FINISHED, then the message
  // A has ten digits and is formatted. B has eight and C has twelve, which fit no place in the
  // format, so both stay as they were and are reported. C also keeps its fourth field.
  EXPECT_EQ(RunPhoneFilter(2, 1, format), RunOutcome::kFinished);
  EXPECT_EQ(TempDir::Read(List()),
            "n,p,x\r\nA,(541) 555-0105,1\r\nB,555-0105 x7,2\r\nC,206 555 0100 12,3,4\r\n");
  EXPECT_NE(
      snap.Row(snap.snapshots.size() - 1, 12).find("Numbers left as they were (extra digits): 2"),
      std::string::npos);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

}  // namespace
}  // namespace tabrook
