/*
 * Checks the byte-string helpers: finding and counting delimited items, editing in place,
 * comparing and sorting. Strings are treated as single bytes, so several cases pin down what
 * happens to codes above 127. Sorting rearranges a list of indexes by the same kind of comparison
 * that is tested on its own first.
 */
#include "screen/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

namespace tabrook {
namespace {

// Positions count from 1. A missing item has length 0 and starts one past the end of the text, so
// item 3 of "a,b" starts at 4. An empty item inside the text also has length 0 but keeps its own
// place: item 2 of "a,,b" starts at 3.
struct FieldPosCase {
  const char* text;
  const char* delimiter;
  int n;
  int start;
  int length;
};

TEST(FieldPosTest, FindsItemsAndMissingOnes) {
  const FieldPosCase cases[] = {
      {"a,b", ",", 1, 1, 1},
      {"a,b", ",", 2, 3, 1},
      {"a,b", ",", 3, 4, 0},
      {",a", ",", 1, 1, 0},
      {",a", ",", 2, 2, 1},
      {"a,,b", ",", 2, 3, 0},
      {"a,,b", ",", 3, 4, 1},
      {"a,", ",", 2, 3, 0},  // the empty item after a final delimiter is missing
      {"ab,", ",", 5, 4, 0},
      {"", ",", 1, 1, 0},
      {"", ",", 3, 1, 0},
      {"Go,View BAD,TXT File,BKU File,Print BAD", ",", 2, 4, 8},
      {"Go,View BAD,TXT File,BKU File,Print BAD", ",", 5, 31, 9},
      {"x|y", "|,", 2, 3, 1},  // only the delimiter's first character counts
      {"x,y", "|,", 1, 1, 3},
  };
  for (const auto& c : cases) {
    // No case expects -99, so an output that is never written fails the test.
    int start = -99, length = -99;
    FieldPos(c.text, c.delimiter, c.n, start, length);
    EXPECT_EQ(start, c.start) << c.text << " item " << c.n;
    EXPECT_EQ(length, c.length) << c.text << " item " << c.n;
  }
}

// The length of -1 tells this case from a missing item, and start then holds only what the caller
// put there.
TEST(FieldPosTest, EmptyDelimiterLeavesStartAlone) {
  int start = 7, length = 0;
  FieldPos("a,b", "", 1, start, length);
  EXPECT_EQ(start, 7);
  EXPECT_EQ(length, -1);
}

// Counting stops at the first empty item even when more follow: "a,,b" gives 1, although FieldPos
// finds b as item 3.
TEST(CountItemsTest, CountsUpToFirstEmptyItem) {
  EXPECT_EQ(CountItems("Remain,Exit", ","), 2);
  EXPECT_EQ(CountItems("", ","), 0);
  EXPECT_EQ(CountItems("a,,b", ","), 1);
  EXPECT_EQ(CountItems(",a", ","), 0);
  EXPECT_EQ(CountItems("a,b,", ","), 2);
  EXPECT_EQ(CountItems("Go,View BAD,TXT File,BKU File,Print BAD", ","), 5);
  EXPECT_EQ(CountItems("a,b", ""), 0);
}

struct EditCase {
  const char* name;
  std::string text;
  std::string expected;
};

TEST(TextEditTest, InPlaceHelpers) {
  // The lambdas take the string by value, so the helper edits a copy that can be returned into the
  // table. In mode, 1 trims the front, 2 the end, 3 both and 0 neither.
  auto trim = [](std::string s, int mode) {
    TrimBlanks(s, mode);
    return s;
  };
  // The from argument is not matched as a whole: ",x" does not occur in "a,b,c", yet both commas
  // are replaced.
  auto replace = [](std::string s, const char* from, const char* to) {
    ReplaceChar(s, from, to);
    return s;
  };
  auto del = [](std::string s, const char* set) {
    DeleteChars(s, set);
    return s;
  };
  // Both bounds are included, as the 0x80 and 0xFF case shows; a low bound above the high one
  // deletes nothing.
  auto range = [](std::string s, const char* low, const char* high) {
    DeleteRange(s, low, high);
    return s;
  };
  auto upper = [](std::string s) {
    UpperCase(s);
    return s;
  };
  // The length of 8 is needed because the text begins with a zero byte, where a plain C string
  // would end.
  const std::string control_blanks = std::string("\0\t x y\x01 ", 8);
  // Literals with a high byte before a letter are split because a hex escape takes in every hex
  // digit after it, so the a or b would become part of the number.
  const EditCase cases[] = {
      {"trim both, only blanks and tabs", trim(" \t \t  ", 3), ""},
      {"trim trailing", trim("  ab  ", 2), "  ab"},
      {"trim leading", trim("  ab  ", 1), "ab  "},
      {"trim both", trim("  a b  ", 3), "a b"},
      {"trim mode 0 keeps all", trim("  ab  ", 0), "  ab  "},
      {"trim control bytes", trim(control_blanks, 3), "x y"},
      {"trim keeps 255",
       trim("\xFF"
            "a\xFF",
            3),
       "\xFF"
       "a\xFF"},
      {"trim empty", trim("", 3), ""},
      {"replace", replace("a,b,c", ",x", "|"), "a|b|c"},
      {"replace high byte",
       replace("a\xC4"
               "b",
               "\xC4", "-"),
       "a-b"},
      {"delete chars", del("1-800-555", "-"), "1800555"},
      {"delete set", del("a.b-c", ".-"), "abc"},
      {"delete range digits", range("a1b2c3", "0", "9"), "abc"},
      {"delete range high bytes",
       range("a\x80"
             "b\xFF",
             "\x80", "\xFF"),
       "ab"},
      {"delete range reversed bounds", range("a1", "9", "0"), "a1"},
      {"upper", upper("abz_AZ\x82{"), "ABZ_AZ\x82{"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

// Only the sign of the result is checked, not its size. Folding goes to upper case, which matters
// for characters between Z and a, such as the underscore.
TEST(CompareStringsTest, SignedBytesAndFolding) {
  EXPECT_LT(CompareStrings("abc", "ABD", false), 0);
  EXPECT_EQ(CompareStrings("abc", "ABC", false), 0);
  EXPECT_GT(CompareStrings("abc", "ABC", true), 0);  // exact: 'a' > 'A'
  EXPECT_LT(CompareStrings("ab", "abc", true), 0);   // prefix first
  EXPECT_GT(CompareStrings("abc", "ab", true), 0);
  EXPECT_LT(CompareStrings("\x82", "A", true), 0);  // 130 is negative as a signed byte
  EXPECT_LT(CompareStrings("\xFF", "\x01", true), 0);
  EXPECT_LT(CompareStrings("Z", "_", false), 0);  // only a-z fold
  EXPECT_LT(CompareStrings("_", "a", true), 0);   // 95 < 97
  EXPECT_GT(CompareStrings("_", "a", false), 0);  // 'a' folds to 65
}

std::vector<std::string> Sorted(const std::vector<std::string>& strings, bool exact) {
  std::vector<int> index(strings.size());
  // SortStrings reorders these indexes and leaves the strings alone, so each index must be present
  // once beforehand.
  std::iota(index.begin(), index.end(), 0);
  SortStrings(strings, index, exact);
  std::vector<std::string> out;
  for (int i : index) out.push_back(strings[i]);
  return out;
}

TEST(SortStringsTest, OrdersByComparison) {
  EXPECT_EQ(Sorted({"pear", "Apple", "banana", "apple2", "\x82t", "Cherry"}, false),
            (std::vector<std::string>{"\x82t", "Apple", "apple2", "banana", "Cherry", "pear"}));
  EXPECT_EQ(Sorted({"b", "a", "B", "A"}, true), (std::vector<std::string>{"A", "B", "a", "b"}));
  EXPECT_EQ(Sorted({}, true), std::vector<std::string>{});
  EXPECT_EQ(Sorted({"x"}, true), std::vector<std::string>{"x"});
  EXPECT_EQ(Sorted({"b", "a"}, true), (std::vector<std::string>{"a", "b"}));
}

TEST(SortStringsTest, LargeInputsWithDuplicatesAndRuns) {
  // Sorted, reversed and many-duplicate inputs are where a quicksort breaks.
  for (int pattern = 0; pattern < 4; ++pattern) {
    std::vector<std::string> strings;
    // Pattern 3 scatters the keys (0, 856, 703, ...) and repeats them after 1009 steps, so it
    // holds duplicates too.
    for (int i = 0; i < 2000; ++i) {
      int key = pattern == 0   ? i
                : pattern == 1 ? 2000 - i
                : pattern == 2 ? i % 3
                               : (i * 7919) % 1009;
      char buf[16];
      // Padding to five digits makes text order equal number order.
      snprintf(buf, sizeof buf, "k%05d", key);
      strings.push_back(buf);
    }
    std::vector<std::string> expected = strings;
    // std::sort compares bytes as unsigned, SortStrings as signed; the two agree here because the
    // keys are plain ASCII. Equal strings look alike in the output, so their relative order is not
    // tested.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Sorted(strings, true), expected) << "pattern " << pattern;
  }
}

}  // namespace
}  // namespace tabrook
