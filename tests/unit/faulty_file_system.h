#pragma once
// A file system for tests that passes every call on to the real one, counts
// the calls, and makes one chosen call fail with a chosen error number (or
// writes short), to show what a run does when the disk lets it down: once
// (a transient fault), from then on for every call of that kind (a disk that
// stays full, a sector that stays bad), or by killing the process right
// before the call (a crash or power loss at that point).

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file_system.h"

namespace tabrook {

class FaultyFileSystem : public FileSystem {
 public:
  FaultyFileSystem() { SetFileSystem(this); }
  ~FaultyFileSystem() override { SetFileSystem(nullptr); }

  // The k-th call from now (1-based) fails with `error`; 0 makes none fail.
  void FailCall(long k, int error) {
    fail_at_ = k;
    fail_kind_ = FileCall::kNone;
    error_ = error;
    calls_ = 0;
    failures_ = 0;
    fired_ = FileCall::kNone;
    persistent_ = kill_ = false;
  }
  // The k-th call from now fails with `error`, and so does every later call
  // of the same kind.
  void FailFrom(long k, int error) {
    FailCall(k, error);
    persistent_ = true;
  }
  // The process is killed with SIGKILL instead of making the k-th call.
  void KillAtCall(long k) {
    FailCall(k, 0);
    kill_ = true;
  }
  // The first call of this kind from now fails with `error`.
  void FailFirst(FileCall kind, int error) {
    FailCall(0, error);
    fail_kind_ = kind;
  }
  // Every write takes at most half of what it is given.
  void ShortWrites(bool on) { short_writes_ = on; }
  // Every link fails with `error`, as on a file system without hard links;
  // 0 allows them again.
  void RefuseLinks(int error) { refuse_links_ = error; }

  long calls() const { return calls_; }
  // How many calls were made to fail.
  long failures() const { return failures_; }
  // The kind of call that was made to fail, kNone when none was.
  FileCall fired() const { return fired_; }

  FileStatus OpenRead(const std::string& path, OpenFile& file) override {
    if (Fails(FileCall::kOpenRead)) return FileFailure(error_, FileCall::kOpenRead, path);
    return real().OpenRead(path, file);
  }
  FileStatus Create(const std::string& path, CreateMode mode, unsigned perms,
                    OpenFile& file) override {
    if (Fails(FileCall::kCreate)) return FileFailure(error_, FileCall::kCreate, path);
    return real().Create(path, mode, perms, file);
  }
  FileStatus Read(const OpenFile& file, char* buffer, size_t size, size_t& got) override {
    if (Fails(FileCall::kRead)) {
      got = 0;
      return FileFailure(error_, FileCall::kRead, file.path);
    }
    return real().Read(file, buffer, size, got);
  }
  FileStatus Write(const OpenFile& file, const char* data, size_t size, size_t& written) override {
    if (Fails(FileCall::kWrite)) {
      written = 0;
      return FileFailure(error_, FileCall::kWrite, file.path);
    }
    if (short_writes_ && size > 1) size /= 2;
    return real().Write(file, data, size, written);
  }
  FileStatus Sync(const OpenFile& file) override {
    if (Fails(FileCall::kSync)) return FileFailure(error_, FileCall::kSync, file.path);
    return real().Sync(file);
  }
  FileStatus Close(OpenFile& file) override {
    // The descriptor is released even when the close is made to fail.
    FileStatus st = real().Close(file);
    if (Fails(FileCall::kClose)) return FileFailure(error_, FileCall::kClose, file.path);
    return st;
  }
  FileStatus Lock(const OpenFile& file) override {
    if (Fails(FileCall::kLock)) return FileFailure(error_, FileCall::kLock, file.path);
    return real().Lock(file);
  }
  FileStatus StatOpen(const OpenFile& file, FileInfo& info) override {
    if (Fails(FileCall::kStatOpen)) return FileFailure(error_, FileCall::kStatOpen, file.path);
    return real().StatOpen(file, info);
  }
  FileStatus Stat(const std::string& path, FileInfo& info) override {
    if (Fails(FileCall::kStat)) return FileFailure(error_, FileCall::kStat, path);
    return real().Stat(path, info);
  }
  FileStatus Lstat(const std::string& path, FileInfo& info) override {
    if (Fails(FileCall::kLstat)) return FileFailure(error_, FileCall::kLstat, path);
    return real().Lstat(path, info);
  }
  FileStatus RealPath(const std::string& path, std::string& resolved) override {
    if (Fails(FileCall::kRealPath)) return FileFailure(error_, FileCall::kRealPath, path);
    return real().RealPath(path, resolved);
  }
  FileStatus SetMode(const OpenFile& file, unsigned perms) override {
    if (Fails(FileCall::kSetMode)) return FileFailure(error_, FileCall::kSetMode, file.path);
    return real().SetMode(file, perms);
  }
  FileStatus SetOwner(const OpenFile& file, uint32_t uid, uint32_t gid) override {
    if (Fails(FileCall::kSetOwner)) return FileFailure(error_, FileCall::kSetOwner, file.path);
    return real().SetOwner(file, uid, gid);
  }
  FileStatus Link(const std::string& from, const std::string& to) override {
    if (Fails(FileCall::kLink)) return FileFailure(error_, FileCall::kLink, from);
    if (refuse_links_) return FileFailure(refuse_links_, FileCall::kLink, from);
    return real().Link(from, to);
  }
  FileStatus Rename(const std::string& from, const std::string& to) override {
    if (Fails(FileCall::kRename)) return FileFailure(error_, FileCall::kRename, from);
    return real().Rename(from, to);
  }
  FileStatus Unlink(const std::string& path) override {
    if (Fails(FileCall::kUnlink)) return FileFailure(error_, FileCall::kUnlink, path);
    return real().Unlink(path);
  }
  FileStatus SyncDirectory(const std::string& dir) override {
    if (Fails(FileCall::kSyncDir)) return FileFailure(error_, FileCall::kSyncDir, dir);
    return real().SyncDirectory(dir);
  }

 private:
  static FileSystem& real() { return PosixFileSystem(); }

  bool Fails(FileCall kind) {
    ++calls_;
    if (persistent_ && fired_ != FileCall::kNone) {
      failures_ += fired_ == kind;
      return fired_ == kind;
    }
    const bool hit =
        fired_ == FileCall::kNone && ((fail_at_ > 0 && calls_ == fail_at_) || fail_kind_ == kind);
    if (hit) {
      if (kill_) ::kill(::getpid(), SIGKILL);
      fired_ = kind;
      ++failures_;
    }
    return hit;
  }

  long fail_at_ = 0;
  FileCall fail_kind_ = FileCall::kNone;
  int error_ = EIO;
  long calls_ = 0;
  long failures_ = 0;
  FileCall fired_ = FileCall::kNone;
  bool persistent_ = false;
  bool kill_ = false;
  bool short_writes_ = false;
  int refuse_links_ = 0;
};

}  // namespace tabrook
