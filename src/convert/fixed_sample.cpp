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
  count_ = FixedRecordCount(info.size, record_length, delimiter);
  st = reader_.Open(path);
  if (!st.ok()) return st;
  return Read(1);
}

bool FixedSample::Prior() {
  if (number_ <= 1) return false;
  return Read(number_ - 1).ok();
}

bool FixedSample::Next() {
  if (number_ >= kMaxSample || number_ >= count_) return false;
  return Read(number_ + 1).ok();
}

FileStatus FixedSample::Read(int number) {
  const int64_t target = int64_t(number - 1) * (length_ + delimiter_);
  if (reader_.position() > target) {  // records before this one: from the start again
    reader_.Close();
    const FileStatus st = reader_.Open(path_);
    if (!st.ok()) return st;
  }
  while (reader_.position() < target) {
    const std::string_view ahead =
        reader_.Peek(size_t(std::min<int64_t>(target - reader_.position(), 1 << 16)));
    if (ahead.empty()) break;
    reader_.Skip(ahead.size());
  }
  record_.assign(reader_.Peek(size_t(length_)));
  number_ = number;
  return reader_.status();
}

}  // namespace tabrook
