#pragma once
// The sample record of the fixed-to-delimited screen: record k of a list of
// fixed-length records (fixed_list.h), for k up to 100.

#include <cstdint>
#include <string>

#include "lists/record_reader.h"
#include "platform/file_system.h"

namespace tabrook {

class FixedSample {
 public:
  static constexpr int kMaxSample = 100;

  // Opens the list and reads record 1; `delimiter` 0: records without line
  // ends, record_length bytes each.
  FileStatus Open(const std::string& path, int record_length, int delimiter);
  void Close() { reader_.Close(); }

  // The previous or next record; false (nothing changes) at record 1, or at
  // the last record or the 100th.
  bool Prior();
  bool Next();

  // The record's first record_length bytes (fewer for a short record).
  const std::string& record() const { return record_; }
  int number() const { return number_; }

 private:
  FileStatus Read(int number);
  FileStatus Restart();
  // Whether there is a record after the current one.
  bool HasNext();

  std::string path_;
  int length_ = 0, delimiter_ = 0;
  RecordReader reader_;
  std::string record_;
  int number_ = 0;
  int64_t count_ = 0;  // records without line ends: from the list's size
};

}  // namespace tabrook
