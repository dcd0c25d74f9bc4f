#pragma once
// Reading a list record by record, or as raw bytes, in large blocks.
//
// A record is the bytes up to the next CR; the CR is no part of it and a LF
// right after it is consumed too. A LF that follows no CR is data, and so is
// a CR right after such a LF. NUL bytes are dropped. A Ctrl-Z ends the file.
// A last line without CR is a record; a file ending in CR-LF has no empty
// record after it. Records of any length are kept whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace tabrook {

// The block size of sequential files: the read-ahead option sets a minimum.
size_t DefaultBlockBytes();

class RecordReader {
 public:
  // block_bytes 0: DefaultBlockBytes().
  explicit RecordReader(size_t block_bytes = 0);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  FileStatus Open(const std::string& path);
  bool is_open() const { return file_.is_open(); }
  const std::string& path() const { return file_.path; }

  // Whether the list has a record left: not at its end and not at a Ctrl-Z.
  bool MoreRecords();
  // The next record. The view holds until the next call on the reader.
  // False at the end of the list or after an error (see status()).
  bool ReadRecord(std::string_view& record);

  // Whole records from the current position that are plain runs of bytes
  // up to a CR, as they stand in the list (each CR with its LF, if any),
  // at most about `size` bytes of them: for handing many records on at
  // once. Empty when the next record is no such run (ReadRecord takes it),
  // at the end of the list or after an error.
  std::string_view TakePlainRecords(size_t size);

  // Raw access for block runs, with no record rules (a Ctrl-Z is a byte
  // like any other): up to `size` bytes from the current position, fewer
  // only at the end of the file; empty at the end or after an error.
  std::string_view Peek(size_t size);
  // Moves past `count` bytes of what Peek showed.
  void Skip(size_t count);

  // Bytes of the file consumed so far.
  int64_t position() const { return base_ + int64_t(pos_); }
  // The first error met, or success.
  const FileStatus& status() const { return status_; }
  // Closes the file; the first error of the reading or the closing.
  FileStatus Close();

 private:
  bool Fill();
  bool Refill(size_t wanted);
  void SkipPendingLf();
  // How far from pos_ the buffer is known to hold no NUL, no Ctrl-Z and no
  // LF but one right after a CR: records there are plain runs up to a CR.
  // Worked out a chunk at a time and kept until the buffer changes.
  size_t CleanEnd();

  OpenFile file_;
  std::vector<char> buffer_;
  size_t block_;
  size_t pos_ = 0;           // next unread byte in buffer_
  size_t end_ = 0;           // end of the bytes held in buffer_
  int64_t base_ = 0;         // file offset of buffer_[0]
  bool at_eof_ = false;      // the file has no bytes beyond end_
  bool ended_ = false;       // a Ctrl-Z or an error ended the records
  bool lf_pending_ = false;  // a record ended with CR at the end of a block
  size_t clean_end_ = 0;     // see CleanEnd
  std::string record_;       // the record when it is not a plain run of the buffer
  FileStatus status_;
};

}  // namespace tabrook
