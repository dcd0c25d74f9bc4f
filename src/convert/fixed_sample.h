#pragma once
// The sample record of the fixed-to-delimited screen: record k of a list of
// fixed-length records, read at its byte position, for k up to 100.

#include <cstdint>
#include <string>

#include "lists/record_reader.h"
#include "platform/file_system.h"

namespace tabrook {

class FixedSample {
 public:
  static constexpr int kMaxSample = 100;

  // Opens the list, counts its records and reads record 1.
  FileStatus Open(const std::string& path, int record_length, int delimiter);
  void Close() { reader_.Close(); }

  // The previous or next record; false (nothing changes) at record 1, or at
  // the last record or the 100th.
  bool Prior();
  bool Next();

  // The record's first record_length bytes (fewer for a short last record).
  const std::string& record() const { return record_; }
  int number() const { return number_; }
  int64_t count() const { return count_; }

 private:
  FileStatus Read(int number);

  std::string path_;
  int length_ = 0, delimiter_ = 0;
  RecordReader reader_;
  std::string record_;
  int number_ = 0;
  int64_t count_ = 0;
};

}  // namespace tabrook
