#include "lists/record_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <new>

#include "control/globals.h"

namespace tabrook {

namespace {

constexpr char kCr = '\r', kLf = '\n', kNul = '\0', kCtrlZ = '\x1A';
constexpr size_t kMinimumBlockBytes = 64 * 1024;
constexpr size_t kCleanChunk = 32;

// The bytes that the record scan has to stop at.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> special{};
  special[(unsigned char)kCr] = special[(unsigned char)kLf] = true;
  special[(unsigned char)kNul] = special[(unsigned char)kCtrlZ] = true;
  return special;
}();

// Whether the chunk at p holds a byte that the record scan has to stop at
// other than a CR: a NUL, a Ctrl-Z or a LF that follows no CR (p[-1] is
// read). A loop of fixed length, which the compiler makes vector code, so
// a clean buffer costs a fraction of a cycle per byte.
bool ChunkHasSpecial(const char* p) {
  unsigned char found = 0;
  for (size_t k = 0; k < kCleanChunk; ++k) {
    const char c = p[k];
    found |= (c == kNul) | (c == kCtrlZ) | ((c == kLf) & (p[std::ptrdiff_t(k) - 1] != kCr));
  }
  return found != 0;
}

bool IsSpecialAtStart(char c) {
  return c == kNul || c == kCtrlZ || c == kLf;
}

}  // namespace

size_t DefaultBlockBytes() {
  return std::max<size_t>(kMinimumBlockBytes, size_t(std::max(ReadAheadBytes, 1)));
}

RecordReader::RecordReader(size_t block_bytes)
    : block_(block_bytes ? block_bytes : DefaultBlockBytes()) {}

RecordReader::~RecordReader() {
  if (file_.is_open()) TheFileSystem().Close(file_);
}

FileStatus RecordReader::Open(const std::string& path) {
  if (file_.is_open()) TheFileSystem().Close(file_);
  buffer_.assign(block_, 0);
  pos_ = end_ = 0;
  base_ = 0;
  at_eof_ = ended_ = lf_pending_ = false;
  clean_end_ = 0;
  status_ = TheFileSystem().OpenRead(path, file_);
  if (!status_.ok()) at_eof_ = ended_ = true;
  return status_;
}

FileStatus RecordReader::Close() {
  FileStatus closed;
  if (file_.is_open()) closed = TheFileSystem().Close(file_);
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
    FileStatus st = TheFileSystem().Read(file_, buffer_.data() + end_, buffer_.size() - end_, got);
    if (!st.ok()) {
      status_ = st;
      at_eof_ = ended_ = true;
    } else if (got == 0) {
      at_eof_ = true;
    }
    end_ += got;
  }
  return status_.ok() && end_ > pos_;
}

void RecordReader::SkipPendingLf() {
  if (!lf_pending_) return;
  if (pos_ == end_ && !Refill(1)) return;
  lf_pending_ = false;
  if (buffer_[pos_] == kLf) ++pos_;
}

bool RecordReader::MoreRecords() {
  if (ended_ || !status_.ok()) return false;
  SkipPendingLf();
  if (pos_ == end_ && !Refill(1)) return false;
  if (buffer_[pos_] == kCtrlZ) {
    ended_ = true;
    return false;
  }
  return true;
}

size_t RecordReader::CleanEnd() {
  if (pos_ < clean_end_) return clean_end_;
  const char* data = buffer_.data();
  size_t p = pos_;
  if (p == 0) {  // no byte before it to tell a LF after a CR
    if (end_ == 0 || IsSpecialAtStart(data[0])) return clean_end_ = 0;
    p = 1;
  }
  while (p + kCleanChunk <= end_ && !ChunkHasSpecial(data + p)) p += kCleanChunk;
  return clean_end_ = p;
}

bool RecordReader::ReadRecord(std::string_view& record) {
  record = {};
  if (!MoreRecords()) return false;
  // The usual record: a run of clean bytes up to a CR.
  const char* data = buffer_.data();
  const size_t clean = CleanEnd();
  if (const void* hit = std::memchr(data + pos_, kCr, clean > pos_ ? clean - pos_ : 0)) {
    const size_t cr = size_t(static_cast<const char*>(hit) - data);
    record = std::string_view(data + pos_, cr - pos_);
    pos_ = cr + 1;
    if (pos_ == end_)
      lf_pending_ = true;
    else if (data[pos_] == kLf)
      ++pos_;
    return true;
  }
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
          break;  // a last line without CR
        }
        seg = pos_;
      }
      const char* data = buffer_.data();
      size_t p = pos_;
      while (p < end_ && !kSpecial[(unsigned char)data[p]]) ++p;
      if (p > pos_) after_lf = false;
      pos_ = p;
      if (p == end_) continue;

      const char c = data[p];
      if (c == kCr && !after_lf) {
        if (copied) {
          record_.append(data + seg, p - seg);
          record = record_;
        } else {
          record = std::string_view(data + seg, p - seg);
        }
        ++pos_;
        if (pos_ == end_)
          lf_pending_ = true;  // the LF, if any, comes with the next block
        else if (data[pos_] == kLf)
          ++pos_;
        return true;
      }
      if (c == kCr || c == kLf) {  // a lone LF, or the CR right after it: data
        after_lf = c == kLf;
        ++pos_;
        continue;
      }
      // A NUL is dropped; a Ctrl-Z ends the file after this record.
      record_.append(data + seg, p - seg);
      copied = true;
      ++pos_;
      seg = pos_;
      if (c == kCtrlZ) {
        ended_ = true;
        break;
      }
    }
  } catch (const std::bad_alloc&) {
    status_ = FileFailure(ENOMEM, FileCall::kRead, file_.path);
    ended_ = true;
    return false;
  }
  record = record_;
  return true;
}

std::string_view RecordReader::TakePlainRecords(size_t size) {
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
  const size_t limit = std::min(CleanEnd(), pos_ + size);
  if (limit <= pos_) return {};
  const void* hit = memrchr(data + pos_, kCr, limit - pos_);
  if (!hit) return {};
  size_t stop = size_t(static_cast<const char*>(hit) - data) + 1;
  if (stop == end_)
    lf_pending_ = true;  // the LF, if any, comes with the next block
  else if (data[stop] == kLf)
    ++stop;
  const std::string_view taken(data + pos_, stop - pos_);
  pos_ = stop;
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
