/*
 * Serves one path from a string view and forwards everything else to the real file system.
 * OpenRead marks the handle with a reserved descriptor, and Read, ReadAt and Close look at that
 * descriptor to choose between memory and the real calls. The object registers itself for its
 * lifetime, so it has to outlive the readers that use it, and the bytes it views have to outlive
 * it in turn.
 */
#pragma once
// A file system for fuzzing the readers: one file held in memory, read back
// in pieces of varying sizes (as pipes and network file systems return
// them), every other call passed on to the real file system.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace tabrook::fuzz {

class MemoryFile : public FileSystem {
 public:
  // `pieces` says how many bytes each read returns at most, in turn (0 counts as 1).
  MemoryFile(std::string_view content, std::string_view pieces)
      : content_(content), pieces_(pieces) {
    SetFileSystem(this);
  }
  ~MemoryFile() override { SetFileSystem(nullptr); }
  // A copy would not register itself, yet its destructor would still clear the registration of the
  // original.
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  static constexpr const char* kPath = "/memory/list.txt";

  FileStatus OpenRead(const std::string& path, OpenFile& file) override {
    if (path != kPath) return real().OpenRead(path, file);
    file.fd = kFd;
    file.path = path;
    // Each open starts again at the first byte, but next_piece_ runs on, so a second reader picks
    // up the cycle of sizes where the first left it. The position belongs to this object and not
    // to the handle, so sequential readers have to take turns.
    at_ = 0;
    return {};
  }
  FileStatus Read(const OpenFile& file, char* buffer, size_t size, size_t& got) override {
    if (file.fd != kFd) return real().Read(file, buffer, size, got);
    size_t piece = size;
    if (!pieces_.empty()) {
      // The cast keeps bytes above 127 from becoming huge sizes, and the floor of 1 keeps a zero
      // from looking like the end of the file. Pieces of 3 and 0 give reads of at most 3, 1, 3, 1
      // bytes.
      piece = std::max<size_t>(1, (unsigned char)pieces_[next_piece_++ % pieces_.size()]);
    }
    got = std::min({size, piece, content_.size() - at_});
    std::memcpy(buffer, content_.data() + at_, got);
    at_ += got;
    return {};
  }
  FileStatus ReadAt(const OpenFile& file, int64_t offset, char* buffer, size_t size,
                    size_t& got) override {
    if (file.fd != kFd) return real().ReadAt(file, offset, buffer, size, got);
    // A negative offset reads from the start and one past the end gives got = 0. Neither at_ nor
    // the piece sizes are touched.
    const size_t at = std::min(size_t(std::max<int64_t>(offset, 0)), content_.size());
    got = std::min(size, content_.size() - at);
    std::memcpy(buffer, content_.data() + at, got);
    return {};
  }
  FileStatus Close(OpenFile& file) override {
    if (file.fd != kFd) return real().Close(file);
    file.fd = -1;
    return {};
  }

  FileStatus Create(const std::string& path, CreateMode mode, unsigned perms,
                    OpenFile& file) override {
    return real().Create(path, mode, perms, file);
  }
  FileStatus Write(const OpenFile& file, const char* data, size_t size, size_t& written) override {
    return real().Write(file, data, size, written);
  }
  FileStatus Sync(const OpenFile& file) override { return real().Sync(file); }
  FileStatus Lock(const OpenFile& file) override { return real().Lock(file); }
  FileStatus StatOpen(const OpenFile& file, FileInfo& info) override {
    return real().StatOpen(file, info);
  }
  FileStatus Stat(const std::string& path, FileInfo& info) override {
    return real().Stat(path, info);
  }
  FileStatus Lstat(const std::string& path, FileInfo& info) override {
    return real().Lstat(path, info);
  }
  FileStatus RealPath(const std::string& path, std::string& resolved) override {
    return real().RealPath(path, resolved);
  }
  FileStatus SetMode(const OpenFile& file, unsigned perms) override {
    return real().SetMode(file, perms);
  }
  FileStatus SetOwner(const OpenFile& file, uint32_t uid, uint32_t gid) override {
    return real().SetOwner(file, uid, gid);
  }
  FileStatus Link(const std::string& from, const std::string& to) override {
    return real().Link(from, to);
  }
  FileStatus Rename(const std::string& from, const std::string& to) override {
    return real().Rename(from, to);
  }
  FileStatus Unlink(const std::string& path) override { return real().Unlink(path); }
  FileStatus SyncDirectory(const std::string& dir) override { return real().SyncDirectory(dir); }

 private:
  static constexpr int kFd = 1 << 30;  // no descriptor of the real system
  static FileSystem& real() { return PosixFileSystem(); }

  std::string_view content_;
  std::string_view pieces_;
  size_t next_piece_ = 0;
  size_t at_ = 0;
};

}  // namespace tabrook::fuzz
