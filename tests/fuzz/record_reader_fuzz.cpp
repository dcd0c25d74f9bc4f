// The record reader against a plain model of the record rules, over every
// block size and every way the system may cut its reads; and the raw reading
// of block runs, which must give back every byte once.

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "lists/record_reader.h"
#include "memory_file.h"

namespace tabrook::fuzz {

namespace {

// The records as the rules define them, byte by byte. The first LF of the
// first 64 KiB decides: with no CR before it, a record runs to a LF and a
// CR is data; otherwise a record runs to a CR that follows no lone LF (a LF
// right after that CR belongs to it). NUL bytes are data, Ctrl-Z bytes up
// to the end of the file are its end mark and any other Ctrl-Z is data,
// and a last line without its line end counts.
std::vector<std::string> ModelRecords(std::string_view bytes) {
  std::vector<std::string> records;
  const size_t first_lf = bytes.substr(0, 64 * 1024).find('\n');
  const bool lf_list =
      first_lf != std::string_view::npos && (first_lf == 0 || bytes[first_lf - 1] != '\r');
  const size_t mark = bytes.find_last_not_of('\x1A') + 1;
  size_t i = 0;
  while (i < mark) {
    std::string record;
    bool after_lf = false;
    while (i < mark) {
      const char c = bytes[i++];
      if (lf_list && c == '\n') break;
      if (!lf_list && c == '\r' && !after_lf) {
        if (i < mark && bytes[i] == '\n') ++i;
        break;
      }
      record += c;
      after_lf = !lf_list && c == '\n';
    }
    records.push_back(record);
  }
  return records;
}

}  // namespace

int FuzzRecordReader(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  // Tiny blocks cut records everywhere; larger ones take the fast scan of
  // clean chunks.
  const uint8_t size_code = input.Byte();
  const size_t block = size_code < 200 ? 1 + size_code % 40 : size_t(64) << (size_code % 8);
  const std::string_view pieces = input.Text('\xFF');
  const std::string_view bytes = input.Rest();
  MemoryFile file(bytes, pieces.substr(0, 8));

  RecordReader records(block);
  FUZZ_CHECK(records.Open(MemoryFile::kPath).ok());
  const std::vector<std::string> expected = ModelRecords(bytes);
  std::string_view record;
  size_t n = 0;
  while (records.ReadRecord(record)) {
    FUZZ_CHECK(n < expected.size());
    FUZZ_CHECK(record == expected[n]);
    ++n;
  }
  FUZZ_CHECK(n == expected.size());
  FUZZ_CHECK(!records.MoreRecords());
  FUZZ_CHECK(records.Close().ok());

  // Raw blocks of a varying size: every byte once, in order, and the
  // position counts them.
  RecordReader raw(block);
  FUZZ_CHECK(raw.Open(MemoryFile::kPath).ok());
  std::string copy;
  for (size_t step = 1;; step = step % 7 + 1) {
    const std::string_view got = raw.Peek(step);
    if (got.empty()) break;
    FUZZ_CHECK(got.size() <= step);
    const size_t used = (got.size() + 1) / 2;
    copy.append(got.substr(0, used));
    raw.Skip(used);
    FUZZ_CHECK(raw.position() == int64_t(copy.size()));
  }
  FUZZ_CHECK(copy == bytes);
  FUZZ_CHECK(raw.Close().ok());
  return 0;
}

}  // namespace tabrook::fuzz
