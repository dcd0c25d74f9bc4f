#pragma once
// Writing records (each followed by its line end, CR-LF unless set) or raw
// bytes through a large block buffer. Every write is checked; the first error sticks, later
// writes do nothing, and Close reports it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lists/line_end.h"
#include "platform/file_system.h"

namespace tabrook {

class RecordWriter {
 public:
  // block_bytes 0: DefaultBlockBytes().
  explicit RecordWriter(size_t block_bytes = 0);
  // Closes a file still open, without flushing it to disk.
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // `perms` are the permission bits of a new file (before umask).
  FileStatus Open(const std::string& path, CreateMode mode, unsigned perms = 0666);
  // Writes to a descriptor that is open already (standard output), which
  // the writer never closes nor asks the disk to write: nobody flushes it.
  void OpenOn(const OpenFile& file);
  bool is_open() const { return file_.is_open(); }
  const OpenFile& file() const { return file_; }

  // A writer that keeps everything it is given in memory, its buffer
  // growing as needed, for a part of a run done away from the file; the
  // bytes are taken with held() and the writer emptied with Clear().
  void OpenInMemory();
  std::string_view held() const { return {buffer_.data(), used_}; }
  // Empties the writer; a buffer grown beyond `keep_bytes` by a huge
  // record is given back.
  void Clear(size_t keep_bytes = SIZE_MAX);

  // The line end written after each record; CR-LF until set.
  LineEnd line_end() const { return line_end_; }
  void set_line_end(LineEnd end) { line_end_ = end; }

  // The record and its line end. False once an error has happened.
  bool WriteRecord(std::string_view record);
  // The bytes as they are.
  bool WriteBytes(std::string_view bytes);

  // Room for `size` more bytes behind those held, for a step that makes
  // its bytes in place; Commit then takes the first `used` of them as
  // written. Null when the room cannot be had (the writer then fails, out
  // of memory). A file writer may hand what it held to the file first.
  char* Reserve(size_t size);
  void Commit(size_t used);

  // Hands the buffered bytes to the file.
  FileStatus Flush();
  // Flush, then makes the file's content durable (fsync).
  FileStatus Sync();
  // Flush and close; the first error of all writing and the closing.
  FileStatus Close();

  // Bytes accepted so far.
  int64_t bytes_written() const { return written_; }
  const FileStatus& status() const { return status_; }

 private:
  // Closes the file, unless borrowed, and forgets all state.
  void LetGo();
  bool WriteThrough(const char* data, size_t size);
  bool Hold(std::string_view bytes);
  bool WriteStraight(std::string_view bytes);

  static constexpr int64_t kWriteBackBytes = 8 << 20;
  static constexpr uint64_t kAlignBytes = 64 << 10;

  OpenFile file_;
  std::vector<char> buffer_;
  size_t used_ = 0;
  int64_t written_ = 0;
  int64_t handed_ = 0;        // bytes given to the file
  int64_t written_back_ = 0;  // of those, the bytes the disk was asked to take
  bool in_memory_ = false;
  bool borrowed_ = false;  // see OpenOn
  LineEnd line_end_ = LineEnd::kCrLf;
  FileStatus status_;
};

}  // namespace tabrook
