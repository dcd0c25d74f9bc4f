/*
 * Runs the field text filter over a table of cases, each with a field, the filter codes and the
 * text expected back. The filter changes the string in place. Quotes and commas go before blanks
 * are trimmed, and the fraction 1/2 is rewritten last, so the cases with several codes on also pin
 * that order.
 */
#include "filters/field_filter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tabrook {
namespace {

// Codes that leave everything off but the ones a case names.
FilterCodes Codes(int quotes, int spaces, int periods, int hyphens, int half = 2) {
  // Codes that switch a filter on are 1 or 2 for quotes, 1 to 4 for spaces and 1 for the others.
  // The cases write off as 3, 5, 2, 2 and 2; 0 is off too.
  return FilterCodes{quotes, spaces, periods, hyphens, half};
}

struct FilterCase {
  const char* name;
  std::string field;
  FilterCodes codes;
  std::string expected;
};

// GoogleTest finds this through the parameter's namespace and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const FilterCase& c, std::ostream* os) {
  *os << c.name;
}

class FilterFieldTextTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterFieldTextTest, Transforms) {
  const FilterCase& c = GetParam();
  // A copy, because the parameter is const and the filter writes into its argument.
  std::string field = c.field;
  FilterFieldText(field, c.codes);
  EXPECT_EQ(field, c.expected) << c.name;
}

// The NUL is built by count, since a literal would end at it. Joining kCtl also keeps a following
// "a" from being read as part of a hex escape.
const std::string kTab = "\t", kCtl = std::string(1, '\x01'), kNul = std::string(1, '\0');

// Modes 1 to 3 trim blanks, tabs and control bytes at the ends only; mode 4 removes plain blanks
// everywhere and leaves tabs and control bytes. With periods on, "1/2." must give ".5": rewriting
// the half first would let the period filter take its point and leave "5". The tests are named by
// index because GoogleTest allows no blanks in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterFieldTextTest,
    ::testing::Values(
        // Quotes
        FilterCase{"quotes only keeps the comma", "\"Smith, John\"", Codes(1, 5, 2, 2),
                   "Smith, John"},
        FilterCase{"commas and quotes", "\"Smith, John\"", Codes(2, 5, 2, 2), "Smith John"},
        FilterCase{"a quote in the middle", "5\" disk", Codes(1, 5, 2, 2), "5 disk"},
        FilterCase{"commas stay when quotes are off", "a,b\"", Codes(3, 5, 2, 2), "a,b\""},
        FilterCase{"code 0 is off", "\"a.b-c\"", Codes(0, 0, 0, 0, 0), "\"a.b-c\""},
        // The four space modes
        FilterCase{"left", "  a b ", Codes(3, 1, 2, 2), "a b "},
        FilterCase{"right", "  a b ", Codes(3, 2, 2, 2), "  a b"},
        FilterCase{"both", "  a b ", Codes(3, 3, 2, 2), "a b"},
        FilterCase{"all", "  a b ", Codes(3, 4, 2, 2), "ab"},
        FilterCase{"both takes tabs and control bytes", kTab + "a" + kTab + "b" + kCtl + " ",
                   Codes(3, 3, 2, 2), "a\tb"},
        FilterCase{"both takes NUL at the end", "a" + kNul, Codes(3, 3, 2, 2), "a"},
        FilterCase{"all leaves tabs and control bytes", kTab + "a " + kTab + " b" + kCtl,
                   Codes(3, 4, 2, 2), kTab + "a" + kTab + "b" + kCtl},
        FilterCase{"left leaves trailing control bytes", kCtl + "a" + kCtl, Codes(3, 1, 2, 2),
                   "a" + kCtl},
        FilterCase{"right leaves leading tabs", kTab + "a" + kTab, Codes(3, 2, 2, 2), kTab + "a"},
        FilterCase{"127 and high bytes are never trimmed", "\x7F a \xFF", Codes(3, 3, 2, 2),
                   "\x7F a \xFF"},
        FilterCase{"only blanks becomes empty", " \t\x01 ", Codes(3, 3, 2, 2), ""},
        FilterCase{"spaces code 5 is off", " a ", Codes(3, 5, 2, 2), " a "},
        // Order: quotes before trimming
        FilterCase{"quotes then both", "\" a \"", Codes(1, 3, 2, 2), "a"},
        FilterCase{"commas gone before all", "\" a , b \"", Codes(2, 4, 2, 2), "ab"},
        // Periods and hyphens
        FilterCase{"periods", "J.R.", Codes(3, 5, 1, 2), "JR"},
        FilterCase{"hyphens", "x-ray", Codes(3, 5, 2, 1), "xray"},
        FilterCase{"periods leave hyphens", "a.-b", Codes(3, 5, 1, 2), "a-b"},
        FilterCase{"every filter", " \"J. R.-x, y\" ", Codes(2, 3, 1, 1), "J Rx y"},
        // The fraction 1/2 in its four spellings, last of all
        FilterCase{"half after a blank", "3 1/2", Codes(3, 5, 2, 2, 1), "3 .5"},
        FilterCase{"half after a digit", "31/2", Codes(3, 5, 2, 2, 1), "3.5"},
        FilterCase{"half with blanks", "1 / 2|1/ 2|1 /2", Codes(3, 5, 2, 2, 1), ".5|.5|.5"},
        FilterCase{"every half of a field", "1/2 x 1/2 x 11/2", Codes(3, 5, 2, 2, 1),
                   ".5 x .5 x 1.5"},
        FilterCase{"half off", "1/2", Codes(3, 5, 2, 2, 2), "1/2"},
        FilterCase{"half sees the stripped blanks", "1 / 2", Codes(3, 4, 2, 2, 1), ".5"},
        FilterCase{"half sees removed periods", "1/2.", Codes(3, 5, 1, 2, 1), ".5"},
        FilterCase{"no half in 1/3 or 2/1", "1/3 2/1 1//2", Codes(3, 5, 2, 2, 1), "1/3 2/1 1//2"}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace tabrook
