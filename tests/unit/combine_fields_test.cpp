#include "fields/combine_fields.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tabrook {
namespace {

struct CombineCase {
  std::string record;
  int constant, mobile;
  std::string delimiter;
  std::string expected;
};

// The case as its test's name shows it: the record, the two fields and the
// delimiter.
void PrintTo(const CombineCase& c, std::ostream* os) {
  *os << '"' << c.record << "\" " << c.constant << ' ' << c.mobile << " \"" << c.delimiter << '"';
}

class CombineFieldsTable : public ::testing::TestWithParam<CombineCase> {};

TEST_P(CombineFieldsTable, GivesTheRecord) {
  const CombineCase& c = GetParam();
  std::string record = c.record;
  CombineFields(record, c.mobile, c.constant, c.delimiter);
  EXPECT_EQ(record, c.expected);

  FieldCombiner combiner(c.constant, c.mobile, c.delimiter);
  EXPECT_EQ(combiner.Combine(c.record), c.expected);
  EXPECT_EQ(combiner.Combine(c.record), c.expected) << "buffers reused";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CombineFieldsTable,
    ::testing::Values(
        CombineCase{"Smith,John,12", 1, 2, " ", "Smith John,12"},
        // The combined field takes the constant field's place among the rest.
        CombineCase{"a,b,c", 3, 1, " ", "b,c a"}, CombineCase{"a,b,c,d", 2, 4, "-", "a,b-d,c"},
        CombineCase{",John,12", 1, 2, " ", "John,12"},
        CombineCase{"Smith,,12", 1, 2, " ", "Smith,12"}, CombineCase{",,12", 1, 2, " ", ",12"},
        CombineCase{"Smith,John", 1, 2, "", "SmithJohn"},
        CombineCase{"Smith,John", 1, 2, " & ", "Smith & John"},
        // Quoted values are joined out of their quotes and quoted again.
        CombineCase{"\"Smith\",\"John\",1", 1, 2, " ", "\"Smith John\",1"},
        // A quoted comma is no separator.
        CombineCase{"\"Smith, Jr\",John,1", 2, 1, " ", "\"John Smith, Jr\",1"},
        CombineCase{"\"5\"\" pipe\",steel", 1, 2, " ", "\"5\"\" pipe steel\""},
        CombineCase{"\"\",John", 1, 2, " ", "\"John\""},
        CombineCase{"Last,First", 1, 2, " ", "Last First"},
        // Nothing to combine: the record stays whole.
        CombineCase{"a,b", 1, 3, " ", "a,b"}, CombineCase{"a,b", 3, 1, " ", "a,b"},
        CombineCase{"", 1, 2, " ", ""}, CombineCase{"a,b,c", 0, 2, " ", "a,b,c"},
        CombineCase{"a,b,c", 2, 0, " ", "a,b,c"}, CombineCase{"a,b,c", 2, 2, " ", "a,b,c"}));

}  // namespace
}  // namespace tabrook
