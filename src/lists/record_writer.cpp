#include "lists/record_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "lists/record_reader.h"

namespace tabrook {

RecordWriter::RecordWriter(size_t block_bytes)
    : buffer_(block_bytes ? block_bytes : DefaultBlockBytes()) {}

RecordWriter::~RecordWriter() {
  if (file_.is_open() && !borrowed_) TheFileSystem().Close(file_);
}

FileStatus RecordWriter::Open(const std::string& path, CreateMode mode, unsigned perms) {
  LetGo();
  status_ = TheFileSystem().Create(path, mode, perms, file_);
  return status_;
}

void RecordWriter::OpenOn(const OpenFile& file) {
  LetGo();
  file_ = file;
  borrowed_ = true;
}

void RecordWriter::OpenInMemory() {
  LetGo();
  in_memory_ = true;
  Clear();
}

void RecordWriter::LetGo() {
  if (file_.is_open() && !borrowed_) TheFileSystem().Close(file_);
  file_ = OpenFile{};
  used_ = 0;
  written_ = handed_ = written_back_ = 0;
  in_memory_ = borrowed_ = false;
  status_ = FileStatus{};
}

void RecordWriter::Clear(size_t keep_bytes) {
  if (buffer_.size() > keep_bytes) {
    buffer_.resize(keep_bytes);
    buffer_.shrink_to_fit();
  }
  used_ = 0;
  written_ = handed_ = written_back_ = 0;
  status_ = FileStatus{};
}

// Keeps the bytes behind those held, the buffer growing by doubling so that
// a writer reused for part after part soon stops allocating.
bool RecordWriter::Hold(std::string_view bytes) {
  char* room = Reserve(bytes.size());
  if (!room) return false;
  std::memcpy(room, bytes.data(), bytes.size());
  Commit(bytes.size());
  return true;
}

// Writes all the bytes, going on after short writes; a write that takes
// nothing without an error counts as a full disk.
bool RecordWriter::WriteThrough(const char* data, size_t size) {
  while (size > 0 && status_.ok()) {
    size_t done = 0;
    FileStatus st = TheFileSystem().Write(file_, data, size, done);
    if (!st.ok()) {
      status_ = st;
    } else if (done == 0) {
      status_ = FileFailure(ENOSPC, FileCall::kWrite, file_.path);
    }
    data += done;
    size -= done;
    handed_ += int64_t(done);
  }
  // The disk writes what the run has made while the run goes on, so the
  // flush at its end does not wait for the whole file.
  if (handed_ - written_back_ >= kWriteBackBytes && !borrowed_) {
    TheFileSystem().StartWriteBack(file_, written_back_, handed_ - written_back_);
    written_back_ = handed_;
  }
  return status_.ok();
}

// A block or more (a worker's batch) goes to the file straight from where
// it is, after what is held. The writes end where the file's offset is a
// multiple of kAlignBytes, the few bytes before the next such offset
// being held instead: the page cache takes writes that end there in large
// pieces, and writes that end anywhere in small ones (a copy through a
// run took about a fifth longer so).
bool RecordWriter::WriteStraight(std::string_view bytes) {
  if (buffer_.size() < kAlignBytes) return Flush().ok() && WriteThrough(bytes.data(), bytes.size());
  const size_t to_boundary = size_t(kAlignBytes - uint64_t(handed_ + int64_t(used_)) % kAlignBytes);
  if (to_boundary < kAlignBytes && used_ + to_boundary <= buffer_.size()) {
    const size_t head = std::min(to_boundary, bytes.size());
    std::memcpy(buffer_.data() + used_, bytes.data(), head);
    used_ += head;
    bytes.remove_prefix(head);
    if (bytes.empty()) return true;
  }
  if (!Flush().ok()) return false;
  const size_t tail =
      std::min(size_t((uint64_t(handed_) + bytes.size()) % kAlignBytes), bytes.size());
  if (!WriteThrough(bytes.data(), bytes.size() - tail)) return false;
  std::memcpy(buffer_.data(), bytes.data() + bytes.size() - tail, tail);
  used_ = tail;
  return true;
}

FileStatus RecordWriter::Flush() {
  if (in_memory_) return status_;  // the bytes stay until Clear
  if (status_.ok() && used_ > 0) WriteThrough(buffer_.data(), used_);
  used_ = 0;
  return status_;
}

bool RecordWriter::WriteBytes(std::string_view bytes) {
  if (!status_.ok()) return false;
  if (in_memory_) return Hold(bytes);
  const int64_t total = int64_t(bytes.size());
  if (bytes.size() <= buffer_.size() - used_) {
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  } else if (bytes.size() >= buffer_.size()) {
    if (!WriteStraight(bytes)) return false;
  } else {
    // Fill the buffer up and write it; the rest starts the next one.
    const size_t head = buffer_.size() - used_;
    std::memcpy(buffer_.data() + used_, bytes.data(), head);
    used_ += head;
    bytes.remove_prefix(head);
    if (!Flush().ok()) return false;
    std::memcpy(buffer_.data(), bytes.data(), bytes.size());
    used_ = bytes.size();
  }
  written_ += total;
  return true;
}

char* RecordWriter::Reserve(size_t size) {
  if (size <= buffer_.size() - used_) return buffer_.data() + used_;
  if (!in_memory_) Flush();
  try {
    if (size > buffer_.size() - used_) buffer_.resize(std::max(buffer_.size() * 2, used_ + size));
  } catch (const std::bad_alloc&) {
    status_ = FileFailure(ENOMEM, FileCall::kWrite, "");
    return nullptr;
  }
  return buffer_.data() + used_;
}

void RecordWriter::Commit(size_t used) {
  if (!status_.ok()) return;
  used_ += used;
  written_ += int64_t(used);
}

bool RecordWriter::WriteRecord(std::string_view record) {
  if (record.size() + 2 <= buffer_.size() - used_) {  // the usual case: one copy
    if (!status_.ok()) return false;
    std::memcpy(buffer_.data() + used_, record.data(), record.size());
    used_ += record.size();
    if (line_end_ == LineEnd::kCrLf) buffer_[used_++] = '\r';
    buffer_[used_++] = '\n';
    written_ += int64_t(record.size() + (line_end_ == LineEnd::kCrLf ? 2 : 1));
    return true;
  }
  return WriteBytes(record) && WriteBytes(LineEndBytes(line_end_));
}

FileStatus RecordWriter::Sync() {
  if (!Flush().ok()) return status_;
  FileStatus st = TheFileSystem().Sync(file_);
  if (!st.ok()) status_ = st;
  return status_;
}

FileStatus RecordWriter::Close() {
  Flush();
  FileStatus closed;
  if (file_.is_open() && !borrowed_) closed = TheFileSystem().Close(file_);
  if (borrowed_) file_ = OpenFile{};
  if (status_.ok()) status_ = closed;
  return status_;
}

}  // namespace tabrook
