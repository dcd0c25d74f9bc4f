// The value sizes of a block of records at once give the widths that the
// reader's records measured one by one give: the records it takes are the
// reader's own, and the one it stops at, measured next, leaves the widths
// as the record-by-record measure leaves them.

#include "lists/block_value_sizes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "lists/delimited.h"
#include "lists/record_reader.h"
#include "memory_dir.h"
#include "temp_dir.h"

namespace tabrook {
namespace {

using namespace std::string_literals;

constexpr int kSteps[] = {1, 16, 32, 64};

struct ReadRecord {
  std::string bytes;
  size_t end;  // the reader's position after it
};

// The records a reader with this line end reads from a file of `bytes`, in
// memory where the system offers it.
std::vector<ReadRecord> ReaderRecords(const std::string& bytes, LineEnd end) {
  static const struct Dir {
    std::string path = NewDirInMemory("tabrook-blocks");
    ~Dir() { std::filesystem::remove_all(path); }
  } dir;
  const std::string path = dir.path + "/block.txt";
  TempDir::Write(path, bytes);
  RecordReader in;
  EXPECT_TRUE(in.Open(path).ok());
  in.set_line_end(end);
  std::vector<ReadRecord> records;
  std::string_view record;
  while (in.ReadRecord(record)) records.push_back({std::string(record), size_t(in.position())});
  EXPECT_TRUE(in.Close().ok());
  return records;
}

std::vector<int> MeasuredOneByOne(const std::vector<ReadRecord>& records, size_t from,
                                  std::vector<int> widths) {
  for (size_t r = from; r < records.size(); ++r) WidenToValueSizes(records[r].bytes, widths);
  return widths;
}

// Checks the block measure of `bytes` split into n fields, by every form:
// `read` are the records of `bytes` read as a list, `whole` those of the
// list that `bytes` were cut from.
void CheckBlock(const std::string& bytes, LineEnd end, const std::vector<ReadRecord>& read,
                const std::vector<ReadRecord>& whole, size_t n) {
  const std::vector<int> all = MeasuredOneByOne(read, 0, std::vector<int>(n, 0));
  // A Ctrl-Z, or in a CR-LF list a LF that follows no CR.
  bool careful = bytes.find('\x1A') != std::string::npos;
  for (size_t p = 0; end == LineEnd::kCrLf && p < bytes.size(); ++p)
    careful |= bytes[p] == '\n' && (p == 0 || bytes[p - 1] != '\r');
  for (const int step : kSteps) {
    SCOPED_TRACE("step " + std::to_string(step) + ", " + std::to_string(n) + " fields");
    std::vector<int> widths(n, 0);
    const RecordsMeasured got = WidenToValueSizesOfRecords(bytes, end, widths, step);
    // The records taken are the reader's first ones, with their line ends,
    // whatever follows the bytes.
    ASSERT_LE(size_t(got.records), read.size());
    ASSERT_EQ(got.taken, got.records == 0 ? 0 : read[size_t(got.records) - 1].end);
    ASSERT_EQ(got.taken, got.records == 0 ? 0 : whole[size_t(got.records) - 1].end);
    // Each of them is measured, and what more is widened the reader's
    // records after them measure too.
    const std::vector<int> of_taken = [&] {
      std::vector<int> w(n, 0);
      for (size_t r = 0; r < size_t(got.records); ++r) WidenToValueSizes(read[r].bytes, w);
      return w;
    }();
    for (size_t k = 0; k < n; ++k) ASSERT_GE(widths[k], of_taken[k]) << "field " << k;
    ASSERT_EQ(MeasuredOneByOne(read, size_t(got.records), widths), all);
    // Without a byte to read carefully only the last record may be left.
    if (!careful) {
      ASSERT_GE(got.records + 1, int64_t(read.size()));
    }
  }
}

struct BlockCase {
  const char* name;
  std::string bytes;
  LineEnd end;
  size_t taken;
  int64_t records;
  std::vector<int> widths;
};

TEST(BlockValueSizesTest, TakesThePlainRecordsAndMeasuresThem) {
  const std::string long_field(100, 'x');  // across chunks
  const std::vector<BlockCase> cases = {
      {"two records", "ab,c\r\nd,efg\r\n", LineEnd::kCrLf, 13, 2, {2, 3}},
      {"a CR alone ends a record", "ab\rc,d\r\n", LineEnd::kCrLf, 8, 2, {2, 1}},
      {"empty records", "\r\n\r\r\n,\r\n", LineEnd::kCrLf, 8, 4, {0, 0}},
      {"the last CR may have its LF after the block", "a\r\nbb\r", LineEnd::kCrLf, 3, 1, {1, 0}},
      {"a last record without its line end", "a\r\nbbbb", LineEnd::kCrLf, 3, 1, {1, 0}},
      {"a lone LF is left to the reader", "a,b\r\nc\nd\r\ne\r\n", LineEnd::kCrLf, 5, 1, {1, 1}},
      {"a lone LF first", "\na\r\n", LineEnd::kCrLf, 0, 0, {0, 0}},
      {"a Ctrl-Z is left to the reader", "a\r\n\x1A\r\nb\r\n", LineEnd::kCrLf, 3, 1, {1, 0}},
      {"quotes out, a doubled one kept", "\"a,b\"\"c\",\"\"d\r\n", LineEnd::kCrLf, 14, 1, {5, 1}},
      {"ended inside quotes: then outside", "\"ab,c\r\nd,e\r\n", LineEnd::kCrLf, 12, 2, {4, 1}},
      {"fields past the count are not measured", "a,bb,cccc\r\n", LineEnd::kCrLf, 11, 1, {1, 2}},
      {"a field across chunks", "\"" + long_field + "\",y\r\n", LineEnd::kCrLf, 106, 1, {100, 1}},
      {"a LF list: a CR is data", "a\r,b\n\nc\n", LineEnd::kLf, 8, 3, {2, 1}},
      {"a LF list: the last LF ends a record", "a\nbb\n", LineEnd::kLf, 5, 2, {2, 0}},
      {"NUL and bytes above 127 are data", "\0\xC3\xA9,\x1B\r\n"s, LineEnd::kCrLf, 7, 1, {3, 1}},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int step : kSteps) {
      SCOPED_TRACE("step " + std::to_string(step));
      std::vector<int> widths(c.widths.size(), 0);
      const RecordsMeasured got = WidenToValueSizesOfRecords(c.bytes, c.end, widths, step);
      EXPECT_EQ(got.taken, c.taken);
      EXPECT_EQ(got.records, c.records);
      EXPECT_EQ(widths, c.widths);
    }
  }
}

// Random lists, dense in commas, quotes (doubled and odd), CR, LF, Ctrl-Z,
// NUL and bytes above 127, or with long plain and quoted stretches across
// the chunks, in both line ends: every prefix of each is a block, measured
// in about as many fields as the first record has.
TEST(BlockValueSizesTest, RandomBlocksMeasureAsTheReadersRecords) {
  std::mt19937 rnd(2412);
  const std::vector<std::string> dense = {",",  ",",    "\"",  "\"",   "\"\"", "\r\n", "\r\n", "\r",
                                          "\n", "\x1A", "\0"s, "\xE9", "a",    "bc",   "\n\r", " "};
  const std::vector<std::string> plain = {
      "abcdefghijklmnopqrstuvwxyz0123456789", ",",    ",",
      "\"quoted, \"\"and\"\" a comma\"",      "\r\n", "\xC3\xA9"};
  const std::vector<std::string> lf_ended = {"abcdefghijklmnop", ",", "\"", "\n", "\r", "x,y\n"};
  for (int i = 0; i < 120; ++i) {
    const LineEnd end = i % 2 ? LineEnd::kLf : LineEnd::kCrLf;
    const std::vector<std::string>& tokens = i % 3 == 0                          ? dense
                                             : end == LineEnd::kLf && i % 3 == 1 ? lf_ended
                                                                                 : plain;
    std::uniform_int_distribution<size_t> pick(0, tokens.size() - 1);
    std::string list;
    const size_t size = std::uniform_int_distribution<size_t>(1, 400)(rnd);
    while (list.size() < size) list += tokens[pick(rnd)];
    const std::vector<ReadRecord> whole = ReaderRecords(list, end);
    const size_t first = whole.empty() ? 0 : size_t(CountFields(whole[0].bytes));
    for (size_t cut = 0; cut <= list.size(); ++cut) {
      SCOPED_TRACE(testing::PrintToString(list.substr(0, cut)) +
                   (end == LineEnd::kLf ? " LF" : " CR-LF"));
      const std::string block = list.substr(0, cut);
      const std::vector<ReadRecord> read = ReaderRecords(block, end);
      for (const size_t n : {first, first + 1, first + 3, first > 0 ? first - 1 : 0, size_t(0)}) {
        CheckBlock(block, end, read, whole, n);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Blocks of thousands of records of 7 to 24 fields, and records of more
// separators than the measure gathers at a time, with quoted values now and
// then: the widths of every form are the reader's records' widths.
TEST(BlockValueSizesTest, LongBlocksMeasureAsTheReadersRecords) {
  std::mt19937 rnd(2612);
  struct Shape {
    size_t records, fields;
  };
  // Field counts about the 8 and 16 values that the wide forms take at
  // once, and records of more separators than the measure gathers at a time.
  const Shape shapes[] = {{6000, 7}, {4000, 9}, {2000, 17}, {1500, 24}, {3, 9000}};
  for (const LineEnd end : {LineEnd::kCrLf, LineEnd::kLf}) {
    for (const Shape shape : shapes) {
      SCOPED_TRACE(std::to_string(shape.fields) + " fields" +
                   (end == LineEnd::kLf ? ", LF" : ", CR-LF"));
      std::string list;
      for (size_t r = 0; r < shape.records; ++r) {
        // Now and then a record with a field more or fewer.
        const size_t fields = shape.fields + (r % 97 == 5) - (r % 89 == 7);
        for (size_t f = 0; f < fields; ++f) {
          if (f > 0) list += ',';
          const size_t size = std::uniform_int_distribution<size_t>(0, 14)(rnd);
          if (rnd() % 9 == 0)
            list += '"' + std::string(size, 'q') + ",\"\"" + '"';
          else
            list += std::string(size, 'v');
        }
        list += end == LineEnd::kLf ? "\n" : "\r\n";
      }
      const std::vector<ReadRecord> read = ReaderRecords(list, end);
      for (const size_t n : {shape.fields, shape.fields - 1, shape.fields + 1}) {
        CheckBlock(list, end, read, read, n);
        if (HasFatalFailure()) return;
      }
      // The whole list is taken.
      std::vector<int> widths(shape.fields, 0);
      EXPECT_EQ(WidenToValueSizesOfRecords(list, end, widths).taken, list.size());
    }
  }
}

}  // namespace
}  // namespace tabrook
