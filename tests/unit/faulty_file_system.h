#pragma once
// A file system for tests that passes every call on to the real one, counts
// the calls, and makes one chosen call fail with a chosen error number (or
// writes short), to show what a run does when the disk lets it down: once
// (a transient fault), from then on for every call of that kind (a disk that
// stays full, a sector that stays bad), by killing the process right before
// the call (a crash: the kernel's cache survives), or by cutting the power
// there (only what was flushed survives; see CutPowerAtCall).

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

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
    persistent_ = kill_ = cut_ = false;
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
  // The exit status of a process whose power was cut.
  static constexpr int kPowerCut = 77;
  // The power is cut right before the k-th call: what the disk of `dir`
  // would hold afterwards is written to `outcomes` and the process ends
  // with status kPowerCut. Of each file only what was flushed (Sync)
  // survives, of the directory only what its last flush (SyncDirectory)
  // made durable; a rename made since may have reached the disk or not, so
  // each outcome is the flushed directory with the first j of those renames
  // done, j = 0 ... all of them. Files, links and deletions not flushed by
  // the directory's flush are lost.
  void CutPowerAtCall(long k, const std::string& dir, const std::string& outcomes) {
    FailCall(k, 0);
    cut_ = true;
    power_dir_ = Undecorated(dir);
    outcomes_ = outcomes;
    durable_content_.clear();
    pending_renames_.clear();
    durable_names_ = Listing();
    for (const auto& [name, inode] : durable_names_) durable_content_[inode] = Content(name);
  }
  // The first call of this kind from now fails with `error`.
  void FailFirst(FileCall kind, int error) {
    FailCall(0, error);
    fail_kind_ = kind;
  }
  // Every read of `path` that would take its byte at `offset` fails with
  // `error`, as a bad sector there would make it; -1 makes none fail.
  void FailReadsOfByte(const std::string& path, int64_t offset, int error) {
    bad_path_ = path;
    bad_byte_ = offset;
    error_ = error;
  }
  // Every write takes at most half of what it is given.
  void ShortWrites(bool on) { short_writes_ = on; }
  // Where in its file each write so far has ended (one writing thread).
  const std::vector<int64_t>& write_ends() const { return write_ends_; }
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
    if (TakesBadByte(file, ::lseek(file.fd, 0, SEEK_CUR), size)) return BadByte(file, got);
    return real().Read(file, buffer, size, got);
  }
  // Several threads may read at once: the counting is shared.
  FileStatus ReadAt(const OpenFile& file, int64_t offset, char* buffer, size_t size,
                    size_t& got) override {
    if (Fails(FileCall::kRead)) {
      got = 0;
      return FileFailure(error_, FileCall::kRead, file.path);
    }
    if (TakesBadByte(file, offset, size)) return BadByte(file, got);
    return real().ReadAt(file, offset, buffer, size, got);
  }
  FileStatus Write(const OpenFile& file, const char* data, size_t size, size_t& written) override {
    if (Fails(FileCall::kWrite)) {
      written = 0;
      return FileFailure(error_, FileCall::kWrite, file.path);
    }
    if (short_writes_ && size > 1) size /= 2;
    FileStatus st = real().Write(file, data, size, written);
    write_ends_.push_back(::lseek(file.fd, 0, SEEK_CUR));
    return st;
  }
  FileStatus Sync(const OpenFile& file) override {
    if (Fails(FileCall::kSync)) return FileFailure(error_, FileCall::kSync, file.path);
    FileStatus st = real().Sync(file);
    struct stat info;
    if (st.ok() && cut_ && ::fstat(file.fd, &info) == 0)
      durable_content_[info.st_ino] = Content("/proc/self/fd/" + std::to_string(file.fd), true);
    return st;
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
    struct stat info;
    const bool tracked = cut_ && Undecorated(DirectoryOf(from)) == power_dir_ &&
                         Undecorated(DirectoryOf(to)) == power_dir_ &&
                         ::lstat(from.c_str(), &info) == 0;
    FileStatus st = real().Rename(from, to);
    if (st.ok() && tracked)
      pending_renames_.push_back({BaseNameOf(from), BaseNameOf(to), uint64_t(info.st_ino)});
    return st;
  }
  FileStatus Unlink(const std::string& path) override {
    if (Fails(FileCall::kUnlink)) return FileFailure(error_, FileCall::kUnlink, path);
    return real().Unlink(path);
  }
  FileStatus SyncDirectory(const std::string& dir) override {
    if (Fails(FileCall::kSyncDir)) return FileFailure(error_, FileCall::kSyncDir, dir);
    FileStatus st = real().SyncDirectory(dir);
    if (st.ok() && cut_ && Undecorated(dir) == power_dir_) {
      durable_names_ = Listing();
      pending_renames_.clear();
    }
    return st;
  }

  // The outcomes as CutPowerAtCall wrote them: each a directory's files by
  // name with their bytes.
  static std::vector<std::map<std::string, std::string>> ReadOutcomes(const std::string& path) {
    std::vector<std::map<std::string, std::string>> outcomes;
    std::ifstream in(path, std::ios::binary);
    std::string tag;
    while (in >> tag) {
      if (tag == "outcome") outcomes.emplace_back();
      if (tag != "file" || outcomes.empty()) continue;
      size_t name_size = 0, size = 0;
      in >> name_size >> size;
      in.get();
      std::string name(name_size, '\0'), bytes(size, '\0');
      in.read(name.data(), std::streamsize(name_size));
      in.read(bytes.data(), std::streamsize(size));
      outcomes.back()[name] = bytes;
    }
    return outcomes;
  }

 private:
  static FileSystem& real() { return PosixFileSystem(); }

  struct PendingRename {
    std::string from, to;
    uint64_t inode;
  };

  static std::string Undecorated(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
  }
  // The names of the directory with their inodes.
  std::map<std::string, uint64_t> Listing() const {
    std::map<std::string, uint64_t> names;
    for (const auto& entry : std::filesystem::directory_iterator(power_dir_)) {
      struct stat info;
      if (::lstat(entry.path().c_str(), &info) == 0)
        names[entry.path().filename().string()] = info.st_ino;
    }
    return names;
  }
  std::string Content(const std::string& name, bool whole_path = false) const {
    std::ifstream in(whole_path ? name : power_dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void WriteOutcomes() const {
    std::ofstream out(outcomes_, std::ios::binary);
    for (size_t done = 0; done <= pending_renames_.size(); ++done) {
      std::map<std::string, uint64_t> names = durable_names_;
      for (size_t i = 0; i < done; ++i) {
        names.erase(pending_renames_[i].from);
        names[pending_renames_[i].to] = pending_renames_[i].inode;
      }
      out << "outcome\n";
      for (const auto& [name, inode] : names) {
        const auto known = durable_content_.find(inode);
        const std::string bytes = known == durable_content_.end() ? "" : known->second;
        out << "file " << name.size() << " " << bytes.size() << "\n" << name << bytes;
      }
    }
  }

  bool TakesBadByte(const OpenFile& file, int64_t offset, size_t size) const {
    return bad_byte_ >= 0 && file.path == bad_path_ && offset >= 0 && offset <= bad_byte_ &&
           bad_byte_ < offset + int64_t(size);
  }
  FileStatus BadByte(const OpenFile& file, size_t& got) {
    std::lock_guard lock(mutex_);
    got = 0;
    ++failures_;
    return FileFailure(error_, FileCall::kRead, file.path);
  }

  bool Fails(FileCall kind) {
    std::lock_guard lock(mutex_);
    ++calls_;
    if (persistent_ && fired_ != FileCall::kNone) {
      failures_ += fired_ == kind;
      return fired_ == kind;
    }
    const bool hit =
        fired_ == FileCall::kNone && ((fail_at_ > 0 && calls_ == fail_at_) || fail_kind_ == kind);
    if (hit) {
      if (kill_) ::kill(::getpid(), SIGKILL);
      if (cut_) {
        WriteOutcomes();
        ::_exit(kPowerCut);
      }
      fired_ = kind;
      ++failures_;
    }
    return hit;
  }

  std::mutex mutex_;  // of the counts, which reading threads share
  std::string bad_path_;
  int64_t bad_byte_ = -1;
  long fail_at_ = 0;
  FileCall fail_kind_ = FileCall::kNone;
  int error_ = EIO;
  long calls_ = 0;
  long failures_ = 0;
  FileCall fired_ = FileCall::kNone;
  bool persistent_ = false;
  bool kill_ = false;
  bool cut_ = false;
  std::string power_dir_, outcomes_;
  std::map<std::string, uint64_t> durable_names_;    // as the last flush left them
  std::map<uint64_t, std::string> durable_content_;  // by inode, as last flushed
  std::vector<PendingRename> pending_renames_;       // since the last flush
  bool short_writes_ = false;
  std::vector<int64_t> write_ends_;
  int refuse_links_ = 0;
};

}  // namespace tabrook
