/*
 * Steps through the first records of a list with one reader that only moves forward, so going back
 * means reopening it. Open must come first, since it stores the path, length and delimiter that
 * the later steps use. Prior and Next check the bounds and leave the move to Read, which works by
 * lines or by byte offsets depending on the delimiter.
 */
#include "convert/fixed_sample.h"

#include <algorithm>

#include "convert/fixed_list.h"

namespace tabrook {

FileStatus FixedSample::Open(const std::string& path, int record_length, int delimiter) {
  path_ = path;
  length_ = record_length;
  delimiter_ = delimiter;
  reader_.Close();
  FileInfo info;
  FileStatus st = TheFileSystem().Stat(path, info);
  if (!st.ok()) return st;
  count_ = FixedRecordCount(info.size, record_length);
  number_ = 0;
  st = Restart();
  if (!st.ok()) return st;
  return Read(1);
}

FileStatus FixedSample::Restart() {
  reader_.Close();
  const FileStatus st = reader_.Open(path_);
  reader_.set_blank_tail_ends(true);
  number_ = 0;
  return st;
}

bool FixedSample::HasNext() {
  if (delimiter_ == 0) return number_ < count_;
  return reader_.MoreRecords();
}

bool FixedSample::Prior() {
  if (number_ <= 1) return false;
  return Read(number_ - 1).ok();
}

bool FixedSample::Next() {
  if (number_ >= kMaxSample || !HasNext()) return false;
  return Read(number_ + 1).ok();
}

FileStatus FixedSample::Read(int number) {
  if (delimiter_ > 0) {
    // Line by line: record k is the k-th line.
    if (number <= number_) {
      const FileStatus st = Restart();
      if (!st.ok()) return st;
    }
    // The view stays empty when the lines run out first, so an empty list gives an empty record 1.
    std::string_view line;
    while (number_ < number && reader_.ReadRecord(line)) ++number_;
    record_.assign(line.substr(0, std::min(line.size(), size_t(length_))));
    number_ = number;
    return reader_.status();
  }
  // Record 3 of length 50 starts at byte 100; the product is taken in 64 bits.
  const int64_t target = int64_t(number - 1) * length_;
  if (reader_.position() > target) {  // records before this one: from the start again
    const FileStatus st = Restart();
    if (!st.ok()) return st;
  }
  while (reader_.position() < target) {
    // Skips in pieces of at most 65536 bytes; an empty piece means no more bytes came, and
    // stopping there keeps the loop from running forever.
    const std::string_view ahead =
        reader_.Peek(size_t(std::min<int64_t>(target - reader_.position(), 1 << 16)));
    if (ahead.empty()) break;
    reader_.Skip(ahead.size());
  }
  // Peek leaves the position at the start of this record, so the next record is reached by
  // skipping from here without a restart.
  record_.assign(reader_.Peek(size_t(length_)));
  number_ = number;
  return reader_.status();
}

}  // namespace tabrook
