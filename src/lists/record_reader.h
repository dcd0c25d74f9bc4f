#pragma once
// Reading a list record by record, or as raw bytes, in large blocks.
//
// A record of a CR-LF list is the bytes up to the next CR; the CR is no part
// of it and a LF right after it is consumed too. A LF that follows no CR is
// data, and so is a CR right after such a LF. A record of a LF list is the
// bytes up to the next LF; a CR there is data. NUL bytes are data. A Ctrl-Z
// ends the file when nothing but Ctrl-Z bytes follow it (the end mark that
// old programs write, padding included); anywhere else it is data. A last
// line without its line end is a record; a file ending in a line end has no
// empty record after it. Records of any length are kept whole.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "lists/clean_scan.h"
#include "lists/line_end.h"
#include "platform/file_system.h"

namespace tabrook {

// The block size of sequential files: the read-ahead option sets a minimum.
size_t DefaultBlockBytes();

// The bytes of a blank tail, which ends a list of fixed records
// (RecordReader::set_blank_tail_ends): CR, LF and Ctrl-Z.
inline bool IsBlankTailByte(char c) {
  return c == '\r' || c == '\n' || c == '\x1A';
}

// Calls each(record) for the records of `plain` as TakePlainRecords gives
// them (every one a plain run up to its line end, which is no part of it),
// in order, until it gives false.
template <typename Each>
void ForEachPlainRecord(std::string_view plain, LineEnd line_end, Each&& each) {
  const char end = RecordEndByte(line_end);
  const bool crlf = line_end == LineEnd::kCrLf;
  const char* data = plain.data();
  const size_t size = plain.size();
  for (size_t start = 0; start < size;) {
    const char* hit = static_cast<const char*>(std::memchr(data + start, end, size - start));
    const size_t stop = size_t(hit - data);
    if (!each(std::string_view(data + start, stop - start))) return;
    start = stop + 1;
    if (crlf && start < size && data[start] == '\n') ++start;
  }
}

class RecordReader {
 public:
  // block_bytes 0: DefaultBlockBytes().
  explicit RecordReader(size_t block_bytes = 0);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  FileStatus Open(const std::string& path);
  // Reads only bytes `start` to `end` (-1: to the end of the file) of a
  // file another reader opened, where they are, without moving the file's
  // position, so that threads may each read a part of one list at once.
  // `start` must be where a record begins and `end` where one ends: the
  // records are then those the whole list holds there. With the list's
  // line end; the file stays open when the reader closes.
  void OpenRange(const OpenFile& file, int64_t start, int64_t end, LineEnd line_end);
  // After the end of the opened file the list goes on in `rest`, a
  // descriptor the reader reads to its end and never closes (standard
  // input, whose first part was taken into the file). Before the first read.
  void ContinueWith(const OpenFile& rest);
  bool is_open() const { return file_.is_open(); }
  const std::string& path() const { return file_.path; }
  const OpenFile& file() const { return file_; }

  // The line end the records are read with: the list's own, as its first
  // kLineEndProbeBytes show it when it was opened (line_end.h).
  LineEnd line_end() const { return line_end_; }
  void set_line_end(LineEnd end);
  // For a list of fixed records: a tail of only CR, LF and Ctrl-Z bytes
  // ends the list too (it holds no record). Set before the first record.
  void set_blank_tail_ends(bool ends) { blank_tail_ends_ = ends; }
  bool blank_tail_ends() const { return blank_tail_ends_; }

  // Whether the list has a record left: not at its end and not at its end
  // mark.
  bool MoreRecords();
  // The next record. The view holds until the next call on the reader.
  // False at the end of the list or after an error (see status()).
  bool ReadRecord(std::string_view& record);

  // Whole records from the current position that are plain runs of bytes
  // up to their line end, as they stand in the list (each with its line
  // end), at most about `size` bytes of them: for handing many records on
  // at once; `records` (unless null) tells how many. Empty when the next
  // record is no such run (ReadRecord takes it), at the end of the list or
  // after an error.
  std::string_view TakePlainRecords(size_t size, int64_t* records = nullptr);
  // The same without a copy: the taken records stay where they were read,
  // in the buffer that now goes to `spare`, and the reader goes on in the
  // one `spare` held. The view holds as long as `spare` is left alone.
  std::string_view TakePlainRecordsOut(size_t size, std::vector<char>& spare, int64_t& records);

  // Raw access for block runs, with no record rules (a Ctrl-Z is a byte
  // like any other): up to `size` bytes from the current position, fewer
  // only at the end of the file; empty at the end or after an error.
  std::string_view Peek(size_t size);
  // Moves past `count` bytes of what Peek showed.
  void Skip(size_t count);
  // Peek and Skip without a copy: the bytes stay where they were read, in
  // the buffer that now goes to `spare`, as TakePlainRecordsOut does.
  std::string_view TakeBytesOut(size_t size, std::vector<char>& spare);

  // Bytes of the file consumed so far.
  int64_t position() const { return base_ + int64_t(pos_); }
  // The first error met, or success.
  const FileStatus& status() const { return status_; }
  // Closes the file; the first error of the reading or the closing.
  FileStatus Close();

 private:
  void Reset();
  bool Refill(size_t wanted);
  // A read behind the held bytes, into at most `room` bytes.
  FileStatus ReadOn(size_t room, size_t& got);
  void FindLineEnd();
  void SkipPendingLf();
  // After the CR that ended a record: the LF right after it goes with it.
  void TakeLfAfterCr();
  // Whether a byte may belong to the list's end mark.
  bool IsEndMarkByte(char c) const;
  // Whether the bytes from pos_ to the end of the file are all end-mark
  // bytes. Reads ahead as far as it must (pos_ may move with the buffer).
  bool AtEndMark();
  // How far from pos_ the buffer is known to hold no Ctrl-Z and (in a
  // CR-LF list) no LF but one right after a CR: records there are plain
  // runs up to their line end. Worked out a chunk at a time and kept
  // until the buffer changes.
  size_t CleanEnd();
  // The clean bytes from pos_ towards `limit` (clean_scan.h).
  CleanRun ScanFromPos(size_t limit) const;
  // Where a plain take ending at `stop` must end instead so that it holds
  // no empty records at its end (a blank tail may be the list's end).
  size_t BeforeBlankRecords(size_t from, size_t stop) const;
  // For the takes out: `spare` made as large as the buffer will be, and
  // the reader going on in it after the bytes taken up to pos_.
  bool SpareFor(size_t size, std::vector<char>& spare);
  void GoOnIn(std::vector<char>& spare);

  OpenFile file_;
  OpenFile rest_;               // see ContinueWith; not open when there is none
  bool file_borrowed_ = false;  // file_ is rest_: not closed here
  std::vector<char> buffer_;
  size_t block_;
  size_t pos_ = 0;           // next unread byte in buffer_
  size_t end_ = 0;           // end of the bytes held in buffer_
  int64_t base_ = 0;         // file offset of buffer_[0]
  bool ranged_ = false;      // see OpenRange
  int64_t range_end_ = -1;   // where a range ends, -1 at the end of the file
  bool at_eof_ = false;      // the file has no bytes beyond end_
  bool ended_ = false;       // the end mark or an error ended the records
  bool lf_pending_ = false;  // a CR-LF record ended with CR at the end of a block
  LineEnd line_end_ = LineEnd::kCrLf;
  char end_byte_ = '\r';  // RecordEndByte(line_end_)
  bool blank_tail_ends_ = false;
  int64_t data_known_at_ = -1;  // file offset of a byte known to be no end-mark byte
  size_t clean_end_ = 0;        // see CleanEnd
  std::string record_;          // the record when it is not a plain run of the buffer
  FileStatus status_;
};

}  // namespace tabrook
