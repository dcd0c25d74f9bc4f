#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "faulty_file_system.h"
#include "lists/record_reader.h"
#include "lists/record_writer.h"
#include "temp_dir.h"

namespace tabrook {
namespace {

using namespace std::string_literals;

struct RecordCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> records;
};

// Every record rule, each read through blocks of many sizes so that every
// byte of each case falls on a block boundary in one of them.
const std::vector<RecordCase> kRecordCases = {
    {"empty file", "", {}},
    {"one line with CR-LF", "abc\r\n", {"abc"}},
    {"last line without CR-LF", "a\r\nb", {"a", "b"}},
    {"empty lines are records", "a\r\n\r\nb\r\n", {"a", "", "b"}},
    {"just CR-LF", "\r\n", {""}},
    {"CR alone ends a record", "a\rb\r", {"a", "b"}},
    {"CR CR LF", "a\r\r\n", {"a", ""}},
    {"lone LF is data", "x\r\na\nb\r\n", {"x", "a\nb"}},
    {"CR after a lone LF is data", "x\r\na\n\rb\r\nc", {"x", "a\n\rb", "c"}},
    {"LF first in a record", "x\r\n\n\ry\r\n", {"x", "\n\ry"}},
    {"just LF", "x\r\n\n", {"x", "\n"}},
    {"LF CR then the ending CR", "x\r\na\n\r\r\n", {"x", "a\n\r"}},
    {"NUL is data", "a\0b\0\r\n\0\r\n"s, {"a\0b\0"s, "\0"s}},
    {"NUL between LF and CR", "x\r\na\n\0\rb\r"s, {"x", "a\n\0"s, "b"}},
    {"Ctrl-Z after CR-LF", "a\r\n\x1A", {"a"}},
    {"Ctrl-Z padding ends the file", "a\r\nb\x1A\x1A\x1A", {"a", "b"}},
    {"Ctrl-Z with bytes after it is data",
     "a\r\n\x1A"
     "b\r\n",
     {"a",
      "\x1A"
      "b"}},
    {"Ctrl-Z inside a record",
     "ab\x1A"
     "cd\r\n\x1A",
     {"ab\x1A"
      "cd"}},
    {"Ctrl-Z run then a CR", "ab\x1A\x1A\r\x1A", {"ab\x1A\x1A"}},
    {"Ctrl-Z after a lone LF", "x\r\na\n\x1A\rb\r\n", {"x", "a\n\x1A", "b"}},
    {"only Ctrl-Z", "\x1A\x1A", {}},
    {"no LF in the first 64 KiB: CR-LF rules",
     std::string(kLineEndProbeBytes, 'x') + "\nb\r\n",
     {std::string(kLineEndProbeBytes, 'x') + "\nb"}},
    {"LF list", "a\nb\n", {"a", "b"}},
    {"LF list without its last LF", "a\n\nb", {"a", "", "b"}},
    {"CR is data in a LF list", "a\rb\n\rc\r\n", {"a\rb", "\rc\r"}},
    {"the first line end decides", "a\nb\r\nc\n", {"a", "b\r", "c"}},
    {"LF list: NUL, Ctrl-Z inside and the end mark",
     "a\0\x1A"
     "b\n\x1A\n\x1A\x1A"s,
     {"a\0\x1A"
      "b"s,
      "\x1A"}},

    {"Ctrl-Z first",
     "\x1A"
     "a\r\n",
     {"\x1A"
      "a"}},
};

// The line end of a list with these bytes.
LineEnd LineEndOfList(std::string_view bytes) {
  return LineEndOf(bytes.substr(0, kLineEndProbeBytes));
}

// The records written back with the list's own line end.
std::string WrittenBack(const std::vector<std::string>& records, const std::string& list) {
  std::string out;
  for (const std::string& r : records) out += r + std::string(LineEndBytes(LineEndOfList(list)));
  return out;
}

TEST(RecordIoTest, EveryRuleReadsAndWritesBackThroughAnyBlockSize) {
  TempDir dir;
  for (const RecordCase& c : kRecordCases) {
    TempDir::Write(dir / "in.txt", c.bytes);
    for (size_t block : {1, 2, 3, 4, 5, 7, 64 * 1024}) {
      SCOPED_TRACE(c.name + ", block " + std::to_string(block));
      RecordReader in(block);
      RecordWriter out(block);
      ASSERT_TRUE(in.Open(dir / "in.txt").ok());
      ASSERT_TRUE(out.Open(dir / "out.txt", CreateMode::kTruncate).ok());
      out.set_line_end(in.line_end());
      std::vector<std::string> got;
      std::string_view record;
      while (in.ReadRecord(record)) {
        got.emplace_back(record);
        out.WriteRecord(record);
      }
      EXPECT_FALSE(in.MoreRecords());
      EXPECT_TRUE(in.Close().ok());
      EXPECT_TRUE(out.Close().ok());
      EXPECT_EQ(got, c.records);
      EXPECT_EQ(TempDir::Read(dir / "out.txt"), WrittenBack(c.records, c.bytes));
    }
  }
}

// Records taken many at a time as the list's bytes, and one at a time where
// they are no plain run up to their line end, are the records read one by
// one: every rule after a run of plain records in the case's line end,
// whatever the sizes taken and read.
TEST(RecordIoTest, PlainRecordsTakenInBulkAreTheRecordsReadOneByOne) {
  TempDir dir;
  for (const RecordCase& c : kRecordCases) {
    const bool lf = LineEndOfList(c.bytes) == LineEnd::kLf;
    const char end = lf ? '\n' : '\r';
    std::string plain;
    std::vector<std::string> plain_records;
    for (int i = 0; i < 40; ++i) {
      plain_records.push_back("plain record " + std::to_string(i) + std::string(size_t(i), '.'));
      plain += plain_records.back() + (lf ? "\n" : i % 5 == 3 ? "\r" : "\r\n");  // a CR alone too
    }
    TempDir::Write(dir / "in.txt", plain + c.bytes);
    std::vector<std::string> expected = plain_records;
    expected.insert(expected.end(), c.records.begin(), c.records.end());
    for (size_t block : {1, 7, 64, 64 * 1024}) {
      for (size_t take : {1, 33, 100, 4096}) {
        SCOPED_TRACE(c.name + ", block " + std::to_string(block) + ", take " +
                     std::to_string(take));
        RecordReader in(block);
        ASSERT_TRUE(in.Open(dir / "in.txt").ok());
        std::vector<std::string> got;
        size_t bulk = 0;
        for (;;) {
          int64_t records = -1;
          const std::string_view taken = in.TakePlainRecords(take, &records);
          if (!taken.empty()) {
            EXPECT_LE(taken.size(), take + 1);  // the LF after the last CR may come too
            ASSERT_TRUE(taken.back() == '\r' || taken.back() == '\n');
            ++bulk;
            const size_t before = got.size();
            for (size_t start = 0; start < taken.size();) {
              const size_t stop = taken.find(end, start);
              ASSERT_NE(stop, std::string_view::npos);
              got.emplace_back(taken.substr(start, stop - start));
              start = stop + 1;
              if (!lf && start < taken.size() && taken[start] == '\n') ++start;
            }
            EXPECT_EQ(records, int64_t(got.size() - before));  // the take counts its records
            continue;
          }
          std::string_view record;
          if (!in.ReadRecord(record)) break;
          got.emplace_back(record);
        }
        EXPECT_TRUE(in.status().ok());
        EXPECT_EQ(got, expected);
        if (take >= 100) {
          EXPECT_GT(bulk, 0u);  // the plain records did come in bulk
        }
      }
    }
  }
}

// A list of fixed records: blank lines inside are records, a tail of line
// ends and Ctrl-Z bytes is none, whether the records come in bulk or one
// by one.
TEST(RecordIoTest, ABlankTailEndsAFixedListAndBlankLinesInsideAreRecords) {
  TempDir dir;
  std::string list;
  std::vector<std::string> expected;
  for (int i = 0; i < 60; ++i) {
    expected.push_back(i % 7 == 2 ? "" : "record " + std::to_string(i));
    list += expected.back() + "\r\n";
  }
  for (const std::string tail : {"", "\r\n\r\n", "\r\n\x1A\r\n\x1A", "\r\r\n\n"}) {
    TempDir::Write(dir / "in.txt", list + tail);
    for (size_t block : {1, 7, 64 * 1024}) {
      for (size_t take : {0, 5, 100, 4096}) {
        SCOPED_TRACE("tail " + std::to_string(tail.size()) + ", block " + std::to_string(block) +
                     ", take " + std::to_string(take));
        RecordReader in(block);
        ASSERT_TRUE(in.Open(dir / "in.txt").ok());
        in.set_blank_tail_ends(true);
        std::vector<std::string> got;
        for (;;) {
          int64_t records = 0;
          const std::string_view taken =
              take ? in.TakePlainRecords(take, &records) : std::string_view();
          const size_t before = got.size();
          for (size_t start = 0; start < taken.size();) {
            const size_t cr = taken.find('\r', start);
            got.emplace_back(taken.substr(start, cr - start));
            start = cr + 2;
          }
          EXPECT_EQ(records, int64_t(got.size() - before));
          if (!taken.empty()) continue;
          std::string_view record;
          if (!in.ReadRecord(record)) break;
          got.emplace_back(record);
        }
        EXPECT_EQ(got, expected);
      }
    }
  }
}

TEST(RecordIoTest, CrAtTheEndOfOneBlockAndLfAtTheStartOfTheNext) {
  TempDir dir;
  TempDir::Write(dir / "in.txt", "abc\r\ndef\r\n");  // blocks "abc\r" "\ndef" "\r\n"
  RecordReader in(4);
  ASSERT_TRUE(in.Open(dir / "in.txt").ok());
  std::string_view record;
  ASSERT_TRUE(in.ReadRecord(record));
  EXPECT_EQ(record, "abc");
  ASSERT_TRUE(in.MoreRecords());
  ASSERT_TRUE(in.ReadRecord(record));
  EXPECT_EQ(record, "def");  // no empty record from the LF of the next block
  EXPECT_FALSE(in.ReadRecord(record));
  EXPECT_EQ(in.position(), 10);
}

TEST(RecordIoTest, ARecordOfAHundredThousandBytesIsKeptWhole) {
  TempDir dir;
  std::string big(100000, 'x');
  for (size_t i = 0; i < big.size(); i += 977) big[i] = char('a' + i % 26);
  TempDir::Write(dir / "in.txt", "first\r\n" + big + "\r\nlast");
  RecordReader in;  // the default blocks are smaller than the record
  RecordWriter out;
  ASSERT_TRUE(in.Open(dir / "in.txt").ok());
  ASSERT_TRUE(out.Open(dir / "out.txt", CreateMode::kTruncate).ok());
  std::vector<std::string> got;
  std::string_view record;
  while (in.ReadRecord(record)) {
    got.emplace_back(record);
    out.WriteRecord(record);
  }
  ASSERT_TRUE(out.Close().ok());
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1], big);
  EXPECT_EQ(TempDir::Read(dir / "out.txt"), "first\r\n" + big + "\r\nlast\r\n");
}

TEST(RecordIoTest, BlocksAreRawBytesAndTheLastOneIsShort) {
  TempDir dir;
  TempDir::Write(dir / "in.bin", "ab\x1A\0\r\nxyz"s);
  RecordReader in(3);
  ASSERT_TRUE(in.Open(dir / "in.bin").ok());
  std::string seen;
  std::vector<size_t> sizes;
  for (std::string_view b = in.Peek(4); !b.empty(); b = in.Peek(4)) {
    seen.append(b);
    sizes.push_back(b.size());
    in.Skip(b.size());
  }
  EXPECT_EQ(seen, "ab\x1A\0\r\nxyz"s);  // a Ctrl-Z and a NUL are bytes here
  EXPECT_EQ(sizes, (std::vector<size_t>{4, 4, 1}));
  EXPECT_EQ(in.position(), 9);

  // A block that is only partly used comes back with the rest in front.
  RecordReader again(2);
  ASSERT_TRUE(again.Open(dir / "in.bin").ok());
  again.Skip(again.Peek(5).size() - 3);
  EXPECT_EQ(again.Peek(5), "\x1A\0\r\nx"s);
}

TEST(RecordIoTest, ShortWritesAreCompleted) {
  TempDir dir;
  FaultyFileSystem files;
  files.ShortWrites(true);
  RecordWriter out(8);
  ASSERT_TRUE(out.Open(dir / "out.txt", CreateMode::kTruncate).ok());
  std::string expected;
  for (int i = 0; i < 50; ++i) {
    const std::string record(size_t(i % 13), char('A' + i % 26));
    ASSERT_TRUE(out.WriteRecord(record));
    expected += record + "\r\n";
  }
  ASSERT_TRUE(out.WriteBytes("tail"));
  ASSERT_TRUE(out.Close().ok());
  EXPECT_EQ(TempDir::Read(dir / "out.txt"), expected + "tail");
  EXPECT_EQ(out.bytes_written(), int64_t(expected.size() + 4));
}

// Batches of every size, written straight or held, come out whole and in
// order; every write but the closing one ends on a 64 KiB step of the file.
TEST(RecordIoTest, LargeWritesEndOnWholeStepsOfTheFile) {
  TempDir dir;
  FaultyFileSystem files;
  RecordWriter out;
  ASSERT_TRUE(out.Open(dir / "out.txt", CreateMode::kTruncate).ok());
  std::string expected;
  uint32_t seed = 7;
  for (int i = 0; i < 60; ++i) {
    seed = seed * 1103515245 + 12345;
    const size_t size = i % 5 == 0   ? seed % 100
                        : i % 5 == 1 ? (64 << 10) + seed % 7
                                     : seed % (700 << 10);
    const std::string bytes(size, char('a' + i % 26));
    if (i % 7 == 3) {
      ASSERT_TRUE(out.WriteRecord(bytes));
      expected += bytes + "\r\n";
    } else {
      ASSERT_TRUE(out.WriteBytes(bytes));
      expected += bytes;
    }
  }
  ASSERT_TRUE(out.Close().ok());
  EXPECT_EQ(TempDir::Read(dir / "out.txt"), expected);
  EXPECT_EQ(out.bytes_written(), int64_t(expected.size()));
  const std::vector<int64_t>& ends = files.write_ends();
  ASSERT_GT(ends.size(), 2u);
  EXPECT_EQ(ends.back(), int64_t(expected.size()));
  for (size_t i = 0; i + 1 < ends.size(); ++i) EXPECT_EQ(ends[i] % (64 << 10), 0) << i;
}

// Bytes made in the writer's own room come out where they were committed,
// in a file writer that must hand on what it holds to make room, and in
// one that holds everything in memory.
TEST(RecordIoTest, BytesMadeInReservedRoomStandWhereCommitted) {
  TempDir dir;
  RecordWriter file(16), memory(16);
  ASSERT_TRUE(file.Open(dir / "out.txt", CreateMode::kTruncate).ok());
  memory.OpenInMemory();
  for (RecordWriter* out : {&file, &memory}) {
    ASSERT_TRUE(out->WriteRecord("abc"));
    for (const size_t room : {4, 40, 10}) {
      char* at = out->Reserve(room);
      ASSERT_NE(at, nullptr);
      std::fill(at, at + room, char('a' + room % 26));
      out->Commit(room - 1);
    }
    ASSERT_TRUE(out->WriteBytes("end"));
  }
  const std::string expected = "abc\r\neee" + std::string(39, 'o') + std::string(9, 'k') + "end";
  ASSERT_TRUE(file.Close().ok());
  EXPECT_EQ(TempDir::Read(dir / "out.txt"), expected);
  EXPECT_EQ(memory.held(), expected);
  EXPECT_EQ(file.bytes_written(), int64_t(expected.size()));
}

TEST(RecordIoTest, TheFirstWriteErrorSticksAndNamesTheFile) {
  TempDir dir;
  for (int error : {ENOSPC, EFBIG, EIO}) {
    SCOPED_TRACE(error);
    FaultyFileSystem files;
    RecordWriter out(16);
    ASSERT_TRUE(out.Open(dir / "out.txt", CreateMode::kTruncate).ok());
    files.FailFirst(FileCall::kWrite, error);
    bool all_taken = true;
    for (int i = 0; i < 20; ++i) all_taken = out.WriteRecord("0123456789") && all_taken;
    EXPECT_FALSE(all_taken);
    EXPECT_FALSE(out.WriteBytes("more"));
    const FileStatus st = out.Close();
    EXPECT_EQ(st.error, error);
    EXPECT_EQ(st.call, FileCall::kWrite);
    EXPECT_EQ(st.path, dir / "out.txt");
    EXPECT_FALSE(out.is_open());  // closed all the same
  }
}

TEST(RecordIoTest, ReadAndCloseErrorsComeBackAsValues) {
  TempDir dir;
  TempDir::Write(dir / "in.txt", "a\r\nb\r\nc\r\n");
  {
    FaultyFileSystem files;
    RecordReader in(4);
    files.FailFirst(FileCall::kRead, EIO);
    EXPECT_EQ(in.Open(dir / "in.txt").error, EIO);  // its first bytes are read to find the line end
    std::string_view record;
    int records = 0;
    while (in.ReadRecord(record)) ++records;
    EXPECT_EQ(records, 0);
    EXPECT_EQ(in.status().error, EIO);
    EXPECT_EQ(in.Close().error, EIO);  // the reading's error, not the close's success
  }
  RecordReader missing;
  const FileStatus st = missing.Open(dir / "nope.txt");
  EXPECT_EQ(st.error, ENOENT);
  EXPECT_EQ(st.call, FileCall::kOpenRead);
  EXPECT_FALSE(missing.MoreRecords());
}

}  // namespace
}  // namespace tabrook
