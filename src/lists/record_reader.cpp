#include "lists/record_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "globals/globals.h"
#include "lists/clean_scan.h"

namespace tabrook {

namespace {

constexpr char kCr = '\r', kLf = '\n', kCtrlZ = '\x1A';
constexpr size_t kMinimumBlockBytes = 64 * 1024;

// The bytes that the record scan has to stop at, for each line end.
constexpr std::array<bool, 256> SpecialBytes(bool crlf) {
  std::array<bool, 256> special{};
  special[(unsigned char)kLf] = special[(unsigned char)kCtrlZ] = true;
  if (crlf) special[(unsigned char)kCr] = true;
  return special;
}
constexpr std::array<bool, 256> kSpecialCrLf = SpecialBytes(true);
constexpr std::array<bool, 256> kSpecialLf = SpecialBytes(false);

}  // namespace

size_t DefaultBlockBytes() {
  return std::max<size_t>(kMinimumBlockBytes, size_t(std::max(ReadAheadBytes, 1)));
}

RecordReader::RecordReader(size_t block_bytes)
    : block_(block_bytes ? block_bytes : DefaultBlockBytes()) {}

RecordReader::~RecordReader() {
  if (file_.is_open() && !file_borrowed_) TheFileSystem().Close(file_);
}

void RecordReader::Reset() {
  if (file_.is_open() && !file_borrowed_) TheFileSystem().Close(file_);
  file_ = OpenFile{};
  rest_ = OpenFile{};
  file_borrowed_ = false;
  buffer_.assign(block_, 0);
  pos_ = end_ = 0;
  base_ = 0;
  ranged_ = false;
  range_end_ = -1;
  at_eof_ = ended_ = lf_pending_ = false;
  data_known_at_ = -1;
  clean_end_ = 0;
  status_ = FileStatus{};
}

FileStatus RecordReader::Open(const std::string& path) {
  Reset();
  status_ = TheFileSystem().OpenRead(path, file_);
  if (!status_.ok()) {
    at_eof_ = ended_ = true;
    return status_;
  }
  FindLineEnd();
  return status_;
}

// Reads on until the held bytes show the first LF, or hold the probe's
// bytes, or the file ends: a usual list shows it in its first block.
void RecordReader::FindLineEnd() {
  try {
    for (size_t seen = 0; !std::memchr(buffer_.data() + seen, kLf, end_ - seen);) {
      if (end_ >= kLineEndProbeBytes || at_eof_ || !status_.ok()) break;
      seen = end_;
      Refill(std::min(std::max(2 * end_, end_ + block_), kLineEndProbeBytes));
    }
  } catch (const std::bad_alloc&) {
    status_ = FileFailure(ENOMEM, FileCall::kRead, file_.path);
    at_eof_ = ended_ = true;
  }
  set_line_end(LineEndOf(std::string_view(buffer_.data(), std::min(end_, kLineEndProbeBytes))));
}

void RecordReader::OpenRange(const OpenFile& file, int64_t start, int64_t end, LineEnd line_end) {
  Reset();
  file_ = file;
  file_borrowed_ = true;
  ranged_ = true;
  base_ = start;
  range_end_ = end;
  set_line_end(line_end);
}

void RecordReader::set_line_end(LineEnd end) {
  line_end_ = end;
  end_byte_ = RecordEndByte(end);
  clean_end_ = 0;
}

void RecordReader::ContinueWith(const OpenFile& rest) {
  rest_ = rest;
  at_eof_ = ended_ = !status_.ok();
}

FileStatus RecordReader::Close() {
  FileStatus closed;
  if (file_.is_open() && !file_borrowed_) closed = TheFileSystem().Close(file_);
  file_ = OpenFile{};
  file_borrowed_ = false;
  at_eof_ = ended_ = true;
  return status_.ok() ? closed : status_;
}

// Keeps the unread bytes and reads behind them until `wanted` bytes are
// held or the file ends; true when at least one unread byte is there.
bool RecordReader::Refill(size_t wanted) {
  clean_end_ = 0;  // the bytes move or grow
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    base_ += int64_t(pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  if (buffer_.size() < wanted) buffer_.resize(wanted);
  while (end_ < wanted && !at_eof_) {
    size_t got = 0;
    FileStatus st = ReadOn(buffer_.size() - end_, got);
    if (!st.ok()) {
      status_ = st;
      at_eof_ = ended_ = true;
    } else if (got == 0 && rest_.is_open()) {
      // The file's end is not the list's: it goes on in rest_.
      st = TheFileSystem().Close(file_);
      file_ = std::exchange(rest_, OpenFile{});
      file_borrowed_ = true;
      if (!st.ok()) {
        status_ = st;
        at_eof_ = ended_ = true;
      }
    } else if (got == 0) {
      at_eof_ = true;
    }
    end_ += got;
  }
  return status_.ok() && end_ > pos_;
}

FileStatus RecordReader::ReadOn(size_t room, size_t& got) {
  if (!ranged_) return TheFileSystem().Read(file_, buffer_.data() + end_, room, got);
  const int64_t at = base_ + int64_t(end_);
  if (range_end_ >= 0) room = size_t(std::clamp<int64_t>(range_end_ - at, 0, int64_t(room)));
  got = 0;
  if (room == 0) return {};
  return TheFileSystem().ReadAt(file_, at, buffer_.data() + end_, room, got);
}

void RecordReader::SkipPendingLf() {
  if (!lf_pending_) return;
  if (pos_ == end_ && !Refill(1)) return;
  lf_pending_ = false;
  if (buffer_[pos_] == kLf) ++pos_;
}

void RecordReader::TakeLfAfterCr() {
  if (pos_ == end_)
    lf_pending_ = true;  // the LF, if any, comes with the next block
  else if (buffer_[pos_] == kLf)
    ++pos_;
}

bool RecordReader::IsEndMarkByte(char c) const {
  return blank_tail_ends_ ? IsBlankTailByte(c) : c == kCtrlZ;
}

bool RecordReader::AtEndMark() {
  if (base_ + int64_t(pos_) <= data_known_at_) return false;
  size_t p = pos_;
  for (;;) {
    while (p < end_ && IsEndMarkByte(buffer_[p])) ++p;
    if (p < end_) {
      data_known_at_ = base_ + int64_t(p);
      return false;
    }
    if (at_eof_ || !status_.ok()) return true;
    // The run reaches the end of the buffer: read on behind it.
    const size_t held = p - pos_;
    try {
      Refill(held + block_);
    } catch (const std::bad_alloc&) {
      status_ = FileFailure(ENOMEM, FileCall::kRead, file_.path);
      ended_ = true;
      return true;
    }
    p = pos_ + held;
  }
}

bool RecordReader::MoreRecords() {
  if (ended_ || !status_.ok()) return false;
  SkipPendingLf();
  if (pos_ == end_ && !Refill(1)) return false;
  if (IsEndMarkByte(buffer_[pos_]) && AtEndMark()) {
    ended_ = true;
    return false;
  }
  return status_.ok();
}

CleanRun RecordReader::ScanFromPos(size_t limit) const {
  const char* data = buffer_.data();
  const bool crlf = line_end_ == LineEnd::kCrLf;
  size_t p = pos_;
  int64_t first_end = 0;
  if (p == 0) {  // no byte before it to tell a LF after a CR
    if (end_ == 0 || data[0] == kCtrlZ || (crlf && data[0] == kLf)) return CleanRun{};
    first_end = data[0] == end_byte_;
    p = 1;
  }
  CleanRun run = ScanClean(data, p, std::max(p, limit), crlf);
  run.ends += first_end;
  return run;
}

size_t RecordReader::CleanEnd() {
  if (pos_ < clean_end_) return clean_end_;
  return clean_end_ = ScanFromPos(end_).end;
}

bool RecordReader::ReadRecord(std::string_view& record) {
  record = {};
  if (!MoreRecords()) return false;
  const bool crlf = line_end_ == LineEnd::kCrLf;
  // The usual record: a run of clean bytes up to its line end.
  const char* data = buffer_.data();
  const size_t clean = CleanEnd();
  if (const void* hit = std::memchr(data + pos_, end_byte_, clean > pos_ ? clean - pos_ : 0)) {
    const size_t stop = size_t(static_cast<const char*>(hit) - data);
    record = std::string_view(data + pos_, stop - pos_);
    pos_ = stop + 1;
    if (crlf) TakeLfAfterCr();
    return true;
  }
  const std::array<bool, 256>& special = crlf ? kSpecialCrLf : kSpecialLf;
  try {
    record_.clear();
    bool copied = false;    // the record is in record_, not a run of the buffer
    bool after_lf = false;  // the last byte kept was a LF that followed no CR
    size_t seg = pos_;      // start of the bytes not yet copied
    for (;;) {
      if (pos_ == end_) {
        record_.append(buffer_.data() + seg, pos_ - seg);
        copied = true;
        if (!Refill(1)) {
          if (!status_.ok()) return false;
          break;  // a last line without its line end
        }
        seg = pos_;
      }
      const char* data = buffer_.data();
      size_t p = pos_;
      while (p < end_ && !special[(unsigned char)data[p]]) ++p;
      if (p > pos_) after_lf = false;
      pos_ = p;
      if (p == end_) continue;

      const char c = data[p];
      if (c == end_byte_ && !after_lf) {
        if (copied) {
          record_.append(data + seg, p - seg);
          record = record_;
        } else {
          record = std::string_view(data + seg, p - seg);
        }
        ++pos_;
        if (crlf) TakeLfAfterCr();
        return true;
      }
      if (c == kCtrlZ) {
        // The end mark ends the record and the list; any other Ctrl-Z is
        // data. Looking ahead may move the buffer: what is held so far is
        // copied first.
        record_.append(data + seg, p - seg);
        copied = true;
        if (AtEndMark()) {
          if (!status_.ok()) return false;
          ended_ = true;
          break;
        }
        seg = pos_++;
        after_lf = false;
        continue;
      }
      // A lone LF in a CR-LF list, or the CR right after it: data.
      after_lf = c == kLf;
      ++pos_;
    }
  } catch (const std::bad_alloc&) {
    status_ = FileFailure(ENOMEM, FileCall::kRead, file_.path);
    ended_ = true;
    return false;
  }
  record = record_;
  return true;
}

size_t RecordReader::BeforeBlankRecords(size_t from, size_t stop) const {
  const char* data = buffer_.data();
  size_t q = stop;
  while (q > from && (data[q - 1] == kCr || data[q - 1] == kLf)) --q;
  if (q == from) return from;
  // The record holding the last other byte ends at the next record end.
  const void* hit = std::memchr(data + q, end_byte_, stop - q);
  size_t end = size_t(static_cast<const char*>(hit) - data) + 1;
  if (line_end_ == LineEnd::kCrLf && end < stop && data[end] == kLf) ++end;
  return end;
}

std::string_view RecordReader::TakePlainRecords(size_t size, int64_t* records) {
  if (records) *records = 0;
  if (!MoreRecords()) return {};
  if (end_ - pos_ < size && !at_eof_) {
    try {
      Refill(size);
    } catch (const std::bad_alloc&) {
      status_ = FileFailure(ENOMEM, FileCall::kRead, file_.path);
      ended_ = true;
      return {};
    }
    if (!status_.ok()) return {};
  }
  const char* data = buffer_.data();
  // The take's record ends are counted by the same look that finds them
  // plain: every record end up to the last one in the clean bytes is taken.
  const CleanRun clean = ScanFromPos(std::min(end_, pos_ + size));
  const size_t limit = clean.end;
  if (limit <= pos_) return {};
  const void* hit = memrchr(data + pos_, end_byte_, limit - pos_);
  if (!hit) return {};
  int64_t ends = clean.ends;
  size_t stop = size_t(static_cast<const char*>(hit) - data) + 1;
  if (line_end_ == LineEnd::kCrLf) {
    if (stop == end_)
      lf_pending_ = true;  // the LF, if any, comes with the next block
    else if (data[stop] == kLf)
      ++stop;
  }
  if (blank_tail_ends_) {
    // Empty records at the end of a take may be the list's blank tail: they
    // are read one by one, which tells.
    const size_t kept = BeforeBlankRecords(pos_, stop);
    if (kept != stop) lf_pending_ = false;
    ends -= std::count(data + kept, data + stop, end_byte_);
    stop = kept;
    if (stop == pos_) return {};
  }
  const std::string_view taken(data + pos_, stop - pos_);
  pos_ = stop;
  if (records) *records = ends;
  return taken;
}

bool RecordReader::SpareFor(size_t size, std::vector<char>& spare) {
  // As large as the buffer will be once the take has filled it.
  try {
    if (spare.size() < std::max(buffer_.size(), size)) spare.resize(std::max(buffer_.size(), size));
  } catch (const std::bad_alloc&) {
    status_ = FileFailure(ENOMEM, FileCall::kRead, file_.path);
    ended_ = true;
    return false;
  }
  return true;
}

void RecordReader::GoOnIn(std::vector<char>& spare) {
  // Only the bytes after the taken ones move: a part of the next record.
  std::memcpy(spare.data(), buffer_.data() + pos_, end_ - pos_);
  buffer_.swap(spare);
  base_ += int64_t(pos_);
  end_ -= pos_;
  clean_end_ = clean_end_ > pos_ ? clean_end_ - pos_ : 0;
  pos_ = 0;
}

std::string_view RecordReader::TakePlainRecordsOut(size_t size, std::vector<char>& spare,
                                                   int64_t& records) {
  records = 0;
  if (!SpareFor(size, spare)) return {};
  const std::string_view taken = TakePlainRecords(size, &records);
  if (!taken.empty()) GoOnIn(spare);
  return taken;
}

std::string_view RecordReader::TakeBytesOut(size_t size, std::vector<char>& spare) {
  if (!SpareFor(size, spare)) return {};
  const std::string_view taken = Peek(size);
  if (taken.empty()) return taken;
  pos_ += taken.size();
  GoOnIn(spare);
  return taken;
}

std::string_view RecordReader::Peek(size_t size) {
  if (!status_.ok() || size == 0) return {};
  SkipPendingLf();
  if (end_ - pos_ < size && !at_eof_) {
    try {
      Refill(size);
    } catch (const std::bad_alloc&) {
      status_ = FileFailure(ENOMEM, FileCall::kRead, file_.path);
    }
  }
  if (!status_.ok()) return {};
  return std::string_view(buffer_.data() + pos_, std::min(size, end_ - pos_));
}

void RecordReader::Skip(size_t count) {
  pos_ += std::min(count, end_ - pos_);
}

}  // namespace tabrook
