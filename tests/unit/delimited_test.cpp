#include "lists/delimited.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace tabrook {
namespace {

struct SplitCase {
  const char* name;
  std::string record;
  int count;                        // CountFields of the record
  int n;                            // the array's size
  std::vector<std::string> fields;  // what SplitFields leaves in it
  std::string joined;               // JoinFields with m = n
};

const std::vector<SplitCase> kSplitCases = {
    {"quoted field with a comma",
     "Smith,\"Jones, Ltd\",Paris",
     3,
     3,
     {"Smith", "\"Jones, Ltd\"", "Paris"},
     "Smith,\"Jones, Ltd\",Paris"},
    {"a lone quote runs on past commas",
     "Box 12\" wide,red,blue",
     1,
     3,
     {"Box 12\" wide,red,blue", "", ""},
     "Box 12\" wide,red,blue,,"},
    {"doubled quotes inside quotes stay inside",
     "\"He said \"\"hi\"\", ok\",x",
     2,
     2,
     {"\"He said \"\"hi\"\", ok\"", "x"},
     "\"He said \"\"hi\"\", ok\",x"},
    {"empty record", "", 0, 2, {"", ""}, ","},
    {"one comma", ",", 2, 2, {"", ""}, ","},
    {"ends with a comma", "a,b,", 3, 3, {"a", "b", ""}, "a,b,"},
    {"begins with a comma", ",a", 2, 2, {"", "a"}, ",a"},
    {"blanks stay in the fields", " a , b ", 2, 2, {" a ", " b "}, " a , b "},
    {"four fields into three", "a,b,c,d", 4, 3, {"a", "b", "c"}, "a,b,c"},
    {"surplus after an empty last field", "a,b,,", 4, 3, {"a", "b", ""}, "a,b,"},
    {"one field into three", "a", 1, 3, {"a", "", ""}, "a,,"},
    {"unbalanced quote", "\"a,b", 1, 2, {"\"a,b", ""}, "\"a,b,"},
    {"no array", "a,b", 2, 0, {}, ""},
};

TEST(DelimitedTest, CountSplitAndJoin) {
  std::vector<std::string_view> fields;
  for (const SplitCase& c : kSplitCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CountFields(c.record), c.count);
    fields.assign(5, "stale");  // a reused array: old values must not show through
    SplitFields(c.record, c.n, fields);
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), c.fields);
    std::string joined = "kept:";  // JoinFields appends
    JoinFields(fields, c.n, joined);
    EXPECT_EQ(joined, "kept:" + c.joined);
  }
}

TEST(DelimitedTest, SplitThenJoinWithItsOwnCountGivesTheRecordBackByteForByte) {
  std::vector<std::string_view> fields;
  for (const SplitCase& c : kSplitCases) {
    SCOPED_TRACE(c.name);
    const int n = CountFields(c.record);
    SplitFields(c.record, n, fields);
    std::string joined;
    JoinFields(fields, n, joined);
    EXPECT_EQ(joined, c.record);
  }
}

// The value sizes are what the plain reading gives: the record split into
// n elements, each taken out of its quotes, its size in bytes.
std::vector<int> PlainValueSizes(std::string_view record, size_t n) {
  std::vector<std::string_view> fields;
  SplitFields(record, int(n), fields);
  std::vector<int> sizes;
  for (const std::string_view field : fields) sizes.push_back(int(UnquoteField(field).size()));
  return sizes;
}

// Every form of the scan, on records one after the other: each size alone
// (from widths of 0), and the widest so far.
class ValueSizesCheck {
 public:
  void Check(const std::string& record, size_t n) {
    const std::vector<int> sizes = PlainValueSizes(record, n);
    if (widest_.size() != n) widest_.assign(n, 0);
    for (size_t k = 0; k < n; ++k) widest_[k] = std::max(widest_[k], sizes[k]);
    for (const int step : {1, 16, 32}) {
      std::vector<int>& widths = widths_[step];
      if (widths.size() != n) widths.assign(n, 0);
      std::vector<int> alone(n, 0);
      WidenToValueSizes(record, alone, step);
      ASSERT_EQ(alone, sizes) << testing::PrintToString(record) << " step " << step;
      WidenToValueSizes(record, widths, step);
      ASSERT_EQ(widths, widest_) << testing::PrintToString(record) << " step " << step;
    }
  }

 private:
  std::vector<int> widest_;
  std::map<int, std::vector<int>> widths_;
};

TEST(DelimitedTest, ValueSizesAreTheSizesOfTheUnquotedFields) {
  ValueSizesCheck check;
  for (const SplitCase& c : kSplitCases)
    for (size_t n = 0; n <= size_t(c.count) + 2; ++n) check.Check(c.record, n);
  check.Check("\"a\"\"\"", 1);       // a doubled quote, then the closing one: 2
  check.Check("\"\"\"\"\"\",x", 2);  // two doubled quotes inside a pair: 2

  // Random records, mostly dense in commas, quotes, doubled quotes,
  // line-end bytes, NUL and bytes above 127, some with long quote-free
  // stretches for the chunks of 16 and 32 bytes; each split into 0 to more
  // fields than it holds, the field count kept for a few records.
  std::mt19937 rnd(2424);
  const std::vector<std::string> dense = {
      ",", ",", "\"", "\"", "\"\"", "\r", "\n", std::string(1, '\0'), "\xE9", "\xC3\xA9", "a", " "};
  const std::vector<std::string> sparse = {
      "abcdefghijklmnop", "qrstuvwxyz012345", "\xC3\xA9", ",", "\"", "\"\""};
  std::uniform_int_distribution<size_t> size(0, 300);
  size_t n = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::vector<std::string>& tokens = i % 4 == 3 ? sparse : dense;
    std::uniform_int_distribution<size_t> pick(0, tokens.size() - 1);
    std::string record;
    for (const size_t s = size(rnd) >> (i % 3 == 0 ? 4 : 0); record.size() < s;)
      record += tokens[pick(rnd)];
    if (i % 5 == 0)
      n = std::uniform_int_distribution<size_t>(0, size_t(CountFields(record)) + 3)(rnd);
    check.Check(record, n);
    if (HasFatalFailure()) return;
  }
}

// The counts of one pass are those of reading the record a byte at a time:
// a quote flips whether the bytes after it stand inside quotes, a comma
// outside them separates two fields. Records dense in commas and quotes,
// and some with long quote-free stretches, of every length around the
// chunks' 16 and 32 bytes, through every form of the scan.
TEST(DelimitedTest, FieldsAndQuotesCountedInOnePassAreThoseReadByteByByte) {
  std::mt19937 rnd(77);
  const std::vector<std::string> tokens[] = {{",", "\"", "\"\"", "a", " ", "\r", "\xE9"},
                                             {"abcdefghijklmno", ",", "\"", "xyz"}};
  for (int i = 0; i < 20000; ++i) {
    const std::vector<std::string>& from = tokens[i % 2];
    std::string record;
    const size_t size = std::uniform_int_distribution<size_t>(0, i % 3 ? 40 : 200)(rnd);
    while (record.size() < size)
      record += from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rnd)];
    int commas = 0;
    int64_t quotes = 0;
    bool inside = false;
    for (const char c : record) {
      if (c == '"') inside = !inside, ++quotes;
      if (c == ',' && !inside) ++commas;
    }
    for (const int step : {1, 16, 32}) {
      const FieldsAndQuotes counts = CountFieldsAndQuotes(record, step);
      ASSERT_EQ(counts.fields, record.empty() ? 0 : commas + 1)
          << testing::PrintToString(record) << " step " << step;
      ASSERT_EQ(counts.quotes, quotes) << testing::PrintToString(record) << " step " << step;
    }
  }
}

TEST(DelimitedTest, JoinCountsMissingElementsAsEmpty) {
  const std::vector<std::string> two = {"a", "b"};
  std::string out;
  JoinFields(two, 4, out);
  EXPECT_EQ(out, "a,b,,");
}

TEST(DelimitedTest, QuoteAndUnquote) {
  struct Case {
    const char* value;
    QuoteMode mode;
    const char* written;
  };
  const Case cases[] = {
      {"Smith", QuoteMode::kNeeded, "Smith"},
      {"Smith, J", QuoteMode::kNeeded, "\"Smith, J\""},
      {"", QuoteMode::kNeeded, ""},
      {"", QuoteMode::kAlways, "\"\""},
      {"12\" PIZZA, LARGE", QuoteMode::kNeeded, "\"12\"\" PIZZA, LARGE\""},
      {"5\" pipe", QuoteMode::kNeeded, "\"5\"\" pipe\""},
      {"12\" box", QuoteMode::kAlways, "\"12\"\" box\""},
      {"\"", QuoteMode::kNeeded, "\"\"\"\""},
      {"two\nlines", QuoteMode::kNeeded, "\"two\nlines\""},
      {"a\rb", QuoteMode::kNeeded, "\"a\rb\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string written = QuoteField(c.value, c.mode);
    EXPECT_EQ(written, c.written);
    // Written and read back, the value is what it was, and one field.
    EXPECT_EQ(UnquoteField(written), c.value);
    EXPECT_EQ(CountFields(written + ",x"), 2);
  }

  EXPECT_EQ(UnquoteField("\"Smith, J\""), "Smith, J");
  EXPECT_EQ(UnquoteField("\"5\"\" pipe\""), "5\" pipe");
  EXPECT_EQ(UnquoteField("12\" box"), "12 box");  // a lone quote is no part of the value
  EXPECT_EQ(UnquoteField("a\"\"b"), "ab");        // outside quotes a pair opens and closes
  EXPECT_EQ(UnquoteField("\"\"\""), "\"");
  EXPECT_EQ(UnquoteField("plain"), "plain");
}

TEST(DelimitedTest, FieldRewritePadsShortRecordsAndKeepsSurplusFieldsAsTheyStand) {
  FieldRewrite rewrite(3);
  struct Case {
    std::string record, changed_last, expected;
  };
  for (const Case& c :
       {Case{"a", "", "a,,"}, Case{"a,b,c,d", "", "a,b,c,d"}, Case{"", "", ",,"},
        Case{"\"x,y\",2,3", "Z", "\"x,y\",2,Z"},
        Case{"1,2,3,\"4,5\", 6 ,", "Z", "1,2,Z,\"4,5\", 6 ,"}, Case{"1,2,3,", "Z", "1,2,Z,"}}) {
    SCOPED_TRACE(c.record);
    std::span<std::string> fields = rewrite.Split(c.record);
    ASSERT_EQ(fields.size(), 3u);
    if (!c.changed_last.empty()) fields[2] = c.changed_last;
    EXPECT_EQ(rewrite.Join(), c.expected);
  }
}

// The one-field rewrite gives the bytes that Split, the same change of the
// one field, and Join give, and says "changed" exactly when they differ
// from the record; records with fewer fields are left to that path.
TEST(DelimitedTest, OneFieldRewriteGivesWhatSplitAndJoinGive) {
  const std::vector<std::string> changes = {"", "Z", "\"a,b\"", ",", "\"", "x\r\ny"};
  // Checks one record with field `target` of n changed to each value, and
  // left as it is.
  const auto check = [&](const std::string& record, int n, int target) {
    FieldRewrite one(n), whole(n);
    const bool short_record = CountFields(record) < n;
    for (size_t k = 0; k <= changes.size(); ++k) {
      std::string* field = one.SplitOne(record, target);
      ASSERT_EQ(field == nullptr, short_record) << record << " n " << n;
      if (short_record) return;
      std::span<std::string> fields = whole.Split(record);
      ASSERT_EQ(*field, fields[size_t(target - 1)]) << record << " n " << n << " field " << target;
      if (k < changes.size()) *field = fields[size_t(target - 1)] = changes[k];
      bool changed = true;
      const std::string_view joined = whole.Join(), rewritten = one.JoinOne(changed);
      ASSERT_EQ(rewritten, joined) << record << " n " << n << " field " << target;
      ASSERT_EQ(changed, joined != record) << record << " n " << n << " field " << target;
    }
  };
  for (const std::string record :
       {"", ",", ",,", "a", "\"x,y\",2,3", "1,2,3,\"4,5\", 6 ,", "\"a\r\nb\",\"c\nd\",e\r",
        "\"unclosed,a,b", "a,\"\",\"\"\"\",", "\"\"\",\",x"})
    for (int n = 1; n <= 5; ++n)
      for (int target = 1; target <= n; ++target) check(record, n, target);

  // Random records of commas, quotes, blanks and line-end bytes, long
  // enough for the 16-byte scan's chunks and tails.
  std::mt19937 rnd(24);
  const std::string alphabet = ",,,\"\" \r\nab";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1), size(0, 60);
  std::uniform_int_distribution<int> count(1, 8);
  for (int i = 0; i < 3000; ++i) {
    std::string record;
    for (size_t s = size(rnd); record.size() < s;) record += alphabet[pick(rnd)];
    const int n = count(rnd);
    std::uniform_int_distribution<int> target(1, n);
    check(record, n, target(rnd));
  }
}

}  // namespace
}  // namespace tabrook
