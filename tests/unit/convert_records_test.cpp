// The record transforms of both conversions, without any screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/field_widths.h"
#include "convert/fixed_list.h"
#include "convert/fixed_record.h"
#include "convert/layout_value.h"
#include "convert/ruler_marks.h"
#include "convert/ruler_view.h"

namespace tabrook {
namespace {

struct FixedCase {
  std::string record;
  std::vector<int> widths;
  std::string fixed;
};

TEST(FixedRecord, FieldsArePaddedCutAndUnquoted) {
  const std::vector<FixedCase> cases = {
      {"Smith,Jo,Paris", {5, 3, 3}, "SmithJo Par"},
      {"\"Smith, J\",Paris", {9, 5}, "Smith, J Paris"},  // one field, comma kept
      {"a\"b\"c,d", {3, 1}, "abcd"},                     // quotes inside are dropped
      {"12\",x", {4}, "12,x"},                           // a lone quote swallows the comma
      {"A", {2, 2, 2}, "A     "},                        // missing fields are blanks
      {"A,B,C,D", {1, 1}, "AB"},                         // surplus fields are dropped
      {"Smith,Jo,Paris", {5, 3, 0}, "SmithJo "},         // width 0 at the end
      {"Smith,Jo,Paris", {5, 0, 5}, "SmithParis"},       // width 0 in the middle
      {"", {2, 1}, "   "},
      {",,", {1, 1, 1}, "   "},
  };
  for (const auto& c : cases) {
    FixedRecordBuilder builder(c.widths);
    EXPECT_EQ(builder.record_length(), int(c.fixed.size())) << c.record;
    EXPECT_EQ(builder.Build(c.record), c.fixed) << c.record;
  }
}

TEST(FixedRecord, BuilderReusesNothingOfThePreviousRecord) {
  FixedRecordBuilder builder({4, 2});
  EXPECT_EQ(builder.Build("Long,XY"), "LongXY");
  EXPECT_EQ(builder.Build("a"), "a     ");
}

TEST(LayoutValue, WidthsOneThreeTwoAsSaved) {
  const std::vector<int> widths = {1, 3, 2};
  const std::string ruler = RulerOfWidths(widths);
  EXPECT_EQ(LayoutValue(RecordLength(widths), ruler), std::string(" 6/\x12\x10 \x11\x10\x11"));
  EXPECT_EQ(WidthsOfRuler(ruler), widths);
  EXPECT_EQ(WidthsOfRuler(RulerOfWidths(std::vector<int>{7, 1, 1, 12})),
            (std::vector<int>{7, 1, 1, 12}));
}

TEST(LayoutValue, WidthZeroIsLeftOutOfTheRuler) {
  EXPECT_EQ(RulerOfWidths(std::vector<int>{2, 0, 1}), std::string("\x10\x11\x12"));
  EXPECT_EQ(WidthsOfRuler("\x10\x11\x12")->size(), 2u);  // loads back one field short
}

TEST(LayoutValue, RulersThatAreNoLayout) {
  const std::vector<std::string> bad = {
      "\x11",           // an end with no start
      "\x10\x10 \x11",  // a start inside a field
      "\x10\x12\x11",   // a one-column field inside a field
      "\x10  ",         // a field open at the end
      "\x10 A\x11",     // another byte
      std::string("\x10\0\x11", 3),
  };
  for (const auto& ruler : bad) EXPECT_FALSE(WidthsOfRuler(ruler).has_value()) << ruler;
  // Columns of no field (as the other conversion may mark) are passed over.
  EXPECT_EQ(WidthsOfRuler(" \x12  \x10\x11 "), (std::vector<int>{1, 2}));
  EXPECT_EQ(WidthsOfRuler(""), std::vector<int>{});
}

TEST(LayoutValue, ParsesLengthAndRuler) {
  int length = -1;
  std::string ruler;
  ASSERT_TRUE(ParseLayoutValue(" 51/\x10 /\x11", length, ruler).ok());
  EXPECT_EQ(length, 51);
  EXPECT_EQ(ruler, "\x10 /\x11");  // only the first "/" divides
  ASSERT_TRUE(ParseLayoutValue("6/", length, ruler).ok());
  EXPECT_EQ(length, 6);
  EXPECT_EQ(ruler, "");
  for (const char* bad : {"no slash", "/\x12", " -3/\x12", "x6/\x12", "1234567890/"}) {
    EXPECT_FALSE(ParseLayoutValue(bad, length, ruler).ok()) << bad;
  }
}

TEST(AutoSizeMeasure, LongestUnquotedValueOfEachField) {
  WidthMeasure measure(3);
  EXPECT_EQ(measure.widths(), (std::vector<int>{0, 0, 0}));
  measure.Measure("\"Smith, J\",Paris");        // 8 without quotes; one field short
  measure.Measure("Al,Rome,12345,extra-long");  // the surplus field is not measured
  measure.Measure("");
  EXPECT_EQ(measure.widths(), (std::vector<int>{8, 5, 5}));
}

TEST(LengthTexts, RightAlignedDigitsAndTheirValue) {
  EXPECT_EQ(LengthText(5), "  5");
  EXPECT_EQ(LengthText(0), "  0");
  EXPECT_EQ(LengthText(999), "999");
  EXPECT_EQ(LengthText(1204), "999");
  EXPECT_EQ(WidthOfLengthText("   "), 0);
  EXPECT_EQ(WidthOfLengthText(" 12"), 12);
  EXPECT_EQ(WidthOfLengthText("7  "), 7);
}

TEST(RulerMarks, EnterCyclesTheMarks) {
  std::string ruler = "\x10     ";
  EXPECT_EQ(MarkForEnter(ruler, 4), kEndMark);  // right of an open start
  ruler[3] = kEndMark;
  EXPECT_EQ(MarkForEnter(ruler, 4), kOneMark);
  ruler[3] = kOneMark;
  EXPECT_EQ(MarkForEnter(ruler, 4), kStartMark);
  ruler[3] = kStartMark;
  EXPECT_EQ(MarkForEnter(ruler, 4), kEndMark);
  // On a blank: a start unless the nearest mark to the left is a start.
  EXPECT_EQ(MarkForEnter("      ", 3), kStartMark);
  EXPECT_EQ(MarkForEnter("\x10\x11   ", 4), kStartMark);
  EXPECT_EQ(MarkForEnter("\x12    ", 4), kStartMark);
  EXPECT_EQ(MarkForEnter("\x10  \x11 ", 2), kEndMark);  // the mark right of it is not looked at
}

TEST(RulerMarks, TheViewScrollsAtItsEdges) {
  RulerView view(100);
  view.Left();  // nothing left of column 1
  EXPECT_EQ(view.column(), 1);
  for (int i = 0; i < 80; ++i) view.Right();
  EXPECT_EQ(view.column(), 81);
  EXPECT_EQ(view.screen(), 75);
  EXPECT_EQ(view.first(), 11);
  for (int i = 0; i < 30; ++i) view.Right();  // stops at the record's end
  EXPECT_EQ(view.column(), 100);
  EXPECT_EQ(view.first(), 30);
  for (int i = 0; i < 70; ++i) view.Left();
  EXPECT_EQ(view.screen(), 5);
  EXPECT_EQ(view.first(), 30);
  view.Left();
  EXPECT_EQ(view.column(), 29);
  EXPECT_EQ(view.first(), 29);
  EXPECT_EQ(view.screen(), 5);
}

struct CheckCase {
  std::string ruler;
  int length;
  bool has_marks;
  std::vector<std::string> faults;
};

TEST(RulerMarks, CheckNamesTheFirstFaultAndItsColumn) {
  const std::vector<CheckCase> cases = {
      {"     ", 5, false, {}},
      {"\x10   \x11", 5, true, {}},
      {"\x12 \x10\x11 \x12", 6, true, {}},
      {"\x10\x10  \x11", 5, true, {"Start of field before end of previous, Offset 2"}},
      {" \x11", 2, true, {"End of field before start, Offset 2"}},
      {"\x10 \x12 \x11", 5, true, {"Start of field before end of previous, Offset 3"}},
      {"\x10 \x10 \x11 ", 6, true, {"Start of field before end of previous, Offset 3"}},
      {"\x10   ", 4, true, {"End of record within field, Offset 4"}},
      {"\x12  \x10", 4, true, {"End of record within field, Offset 4"}},
      {"\x10  \x10",
       4,
       true,
       {"Start of field before end of previous, Offset 4", "End of record within field, Offset 4"}},
      {"\x10  \x12",
       4,
       true,
       {"Start of field before end of previous, Offset 4", "End of record within field, Offset 4"}},
      {"\x12  \x11", 4, true, {"End of field before start, Offset 4"}},
      {"\x10\x11\x10", 2, true, {}},  // a mark beyond the record is not looked at
  };
  for (const auto& c : cases) {
    const RulerCheck check = CheckRuler(c.ruler, c.length);
    EXPECT_EQ(check.has_marks, c.has_marks) << c.ruler;
    EXPECT_EQ(check.faults, c.faults) << c.ruler;
    EXPECT_EQ(check.valid(), c.has_marks && c.faults.empty());
  }
}

std::string RulerWith(int length, std::vector<std::pair<int, char>> marks) {
  std::string ruler(size_t(length), ' ');
  for (auto [column, mark] : marks) ruler[size_t(column - 1)] = mark;
  return ruler;
}

TEST(DelimitedRecord, CutAtTheMarks) {
  const std::string ruler = RulerWith(
      13, {{1, kStartMark}, {5, kEndMark}, {7, kOneMark}, {10, kStartMark}, {13, kEndMark}});
  const FieldTable table = FieldTableOf(ruler, 13);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].start, 1);
  EXPECT_EQ(table[0].length, 5);
  EXPECT_EQ(table[1].start, 7);
  EXPECT_EQ(table[1].length, 1);
  EXPECT_EQ(table[2].start, 10);
  EXPECT_EQ(table[2].length, 4);
  // Columns 6, 8 and 9 are not copied; the blank of column 5 is trimmed.
  EXPECT_EQ(BuildDelimitedRecord("JOHN ?X!!ABCD", table, QuoteMode::kNeeded), "JOHN,X,ABCD");
  EXPECT_EQ(BuildDelimitedRecord("JOHN  X  ABCD", table, QuoteMode::kNeeded), "JOHN,X,ABCD");
}

TEST(DelimitedRecord, NeededAndAlwaysQuoting) {
  const FieldTable table = {{1, 10}, {11, 3}, {14, 5}};
  const std::string record = "SMITH, J     \"Q\" AB";  // columns 11-13 all blank
  // A value holding quotes is quoted, each of its quotes doubled.
  EXPECT_EQ(BuildDelimitedRecord(record, table, QuoteMode::kNeeded),
            "\"SMITH, J\",,\"\"\"Q\"\" A\"");
  EXPECT_EQ(BuildDelimitedRecord(record, table, QuoteMode::kAlways),
            "\"SMITH, J\",\"\",\"\"\"Q\"\" A\"");
  // Leading blanks stay; a short last record gives what it has.
  EXPECT_EQ(BuildDelimitedRecord("  AB", {{1, 4}}, QuoteMode::kNeeded), "  AB");
  EXPECT_EQ(BuildDelimitedRecord("ABC", {{1, 2}, {3, 2}, {5, 2}}, QuoteMode::kNeeded), "AB,C,");
}

TEST(DelimitedRecord, FixedAndBackGivesTheFields) {
  const std::vector<int> widths = {6, 1, 9, 3};
  const FieldTable table = FieldTableOf(RulerOfWidths(widths), RecordLength(widths));
  FixedRecordBuilder builder(widths);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Smith,J,\"Paris, FR\",75", "Smith,J,\"Paris, FR\",75"},
      {"\"Jones\",,Rome,1", "Jones,,Rome,1"},  // quotes that were not needed are gone
      {"Al", "Al,,,"},
      {"\"5\"\" mm\",x,\"12\"\" PIZZA, LARGE\",1", "\"5\"\" mm\",x,\"12\"\" PIZZA\",1"},
  };
  for (const auto& [delimited, back] : cases) {
    EXPECT_EQ(BuildDelimitedRecord(builder.Build(delimited), table, QuoteMode::kNeeded), back);
  }
}

TEST(FixedList, FirstLineAndRecordCount) {
  EXPECT_EQ(FirstLineLength(std::string(80, 'x') + "\r\n" + std::string(80, 'y')), 80);
  EXPECT_EQ(FirstLineLength("ab\r\nc\nd\r\ne"), 2);
  EXPECT_EQ(LineEndBytesOf("ab\r\nc\nd\r\ne"), 2);
  EXPECT_EQ(FirstLineLength("ab\rc\nd\r\ne"), 4);  // a LF list: its CR is data
  EXPECT_EQ(LineEndBytesOf("ab\rc\nd\r\ne"), 1);
  EXPECT_EQ(FirstLineLength("\r\nabc"), 0);
  EXPECT_EQ(FirstLineLength("\nabc"), 0);
  EXPECT_FALSE(FirstLineLength("abc\rdef\r").has_value());
  struct Count {
    int64_t size;
    int length;
    int64_t records;
  };
  for (const Count& c : std::vector<Count>{{105, 10, 11},  // the last record short
                                           {100, 10, 10},
                                           {1000, 100, 10},
                                           {1, 80, 1},
                                           {0, 10, 0}}) {
    EXPECT_EQ(FixedRecordCount(c.size, c.length), c.records) << c.size;
  }
}

}  // namespace
}  // namespace tabrook
