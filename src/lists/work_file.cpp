#include "lists/work_file.h"

#include <cerrno>

#include "lists/current_list.h"
#include "lists/record_reader.h"
#include "platform/signal_cleanup.h"

namespace tabrook {

namespace {

// A work or copy file holds the list's data before it gets the list's
// rights, so nobody else may read it meanwhile.
constexpr unsigned kPrivate = 0600;

// Errors for which a second name cannot be made but a copy can.
bool LinkRefused(int error) {
  return error == EPERM || error == EXDEV || error == EMLINK || error == EOPNOTSUPP ||
         error == ENOTSUP || error == ENOSYS;
}

// A hidden name beside `file`, for a file that is about to take its name.
std::string TemporaryName(const std::string& file, const char* tag) {
  return DirectoryOf(file) + "." + BaseNameOf(file) + "." + tag + "~";
}

// `to` becomes a second name of `from`, or a copy where links are refused.
// A stale file under `to` from an interrupted run is replaced.
FileStatus PlaceCopy(const std::string& from, const std::string& to, unsigned perms) {
  FileSystem& files = TheFileSystem();
  FileStatus st = files.Link(from, to);
  if (!st.ok() && st.error == EEXIST) {
    st = files.Unlink(to);
    if (!st.ok()) return st;
    st = files.Link(from, to);
  }
  if (!st.ok() && LinkRefused(st.error)) return CopyFileContent(from, to, perms);
  return st;
}

// Permission bits for a file whose owner could not be copied: it must not
// give its group more than everybody gets, nor set-id bits.
unsigned WithoutForeignRights(unsigned mode) {
  const unsigned group = (mode >> 3) & mode & 07;
  return (mode & ~(06000u | 070u)) | (group << 3);
}

}  // namespace

FileStatus ResolveRunTarget(const std::string& list, RunTarget& target) {
  FileSystem& files = TheFileSystem();
  target.list = list;
  FileStatus st = files.RealPath(list, target.file);
  if (!st.ok()) return st;
  st = files.Stat(target.file, target.info);
  if (!st.ok()) return st;
  if (target.info.type != FileType::kRegular)
    return FileFailure(EINVAL, FileCall::kNotRegular, list);
  target.work = WorkNameOf(target.file);
  target.backup = BackupNameOf(list);
  if (target.work == target.file) return FileFailure(EINVAL, FileCall::kSameFile, target.work);
  return {};
}

WorkFile::~WorkFile() {
  if (writer_.is_open()) writer_.Close();
  if (exists_) TheFileSystem().Unlink(target_.work);
  Gone();
}

void WorkFile::Gone() {
  exists_ = false;
  ForgetOnSignal(signal_ticket_);
  signal_ticket_ = -1;
}

FileStatus WorkFile::Create() {
  FileStatus st = writer_.Open(target_.work, CreateMode::kExclusive, kPrivate);
  if (!st.ok() && st.error == EEXIST) {  // left by an interrupted run
    replaced_leftover_ = true;
    st = TheFileSystem().Unlink(target_.work);
    if (!st.ok()) return st;
    st = writer_.Open(target_.work, CreateMode::kExclusive, kPrivate);
  }
  exists_ = st.ok();
  if (exists_) signal_ticket_ = RemoveOnSignal(target_.work);
  return st;
}

FileStatus WorkFile::Finish() {
  FileSystem& files = TheFileSystem();
  FileStatus st = writer_.Flush();
  if (!st.ok()) return st;
  unsigned perms = target_.info.mode;
  if (!files.SetOwner(writer_.file(), target_.info.uid, target_.info.gid).ok())
    perms = WithoutForeignRights(perms);
  st = files.SetMode(writer_.file(), perms);
  if (!st.ok()) return st;
  st = writer_.Sync();
  if (!st.ok()) return st;
  return writer_.Close();
}

// Before the list is replaced, with Save: the backup name gets the list's
// old content in one step (a second name of it under a temporary name,
// renamed onto the backup name). The old backup keeps a temporary name until
// the list is replaced, so that a failure can put it back.
FileStatus WorkFile::KeepOldContent(bool& placed, std::string& kept_backup, bool& had_backup) {
  FileSystem& files = TheFileSystem();
  const std::string& backup = target_.backup;
  FileInfo old;
  FileStatus st = files.Lstat(backup, old);
  if (!st.ok() && st.error != ENOENT) return st;
  had_backup = st.ok();
  if (had_backup && old.device == target_.info.device && old.inode == target_.info.inode) {
    // The backup name already names the list's file. Unless it is the very
    // name being rewritten, it keeps the old content by itself.
    std::string real;
    st = files.RealPath(backup, real);
    if (!st.ok()) return st;
    if (real == target_.file) return FileFailure(EINVAL, FileCall::kSameFile, backup);
    return {};
  }

  const std::string fresh = TemporaryName(backup, "new");
  st = PlaceCopy(target_.file, fresh, target_.info.mode);
  if (!st.ok()) return st;
  if (had_backup) {
    kept_backup = TemporaryName(backup, "old");
    st = PlaceCopy(backup, kept_backup, old.mode);
    if (!st.ok()) {
      kept_backup.clear();
      files.Unlink(fresh);
      return st;
    }
  }
  st = files.Rename(fresh, backup);
  if (!st.ok()) {
    files.Unlink(fresh);
    if (!kept_backup.empty()) files.Unlink(kept_backup);
    kept_backup.clear();
    return st;
  }
  placed = true;
  return {};
}

FileStatus WorkFile::Commit(int keep, bool& replaced) {
  FileSystem& files = TheFileSystem();
  replaced = false;
  if (!exists_) return FileFailure(ENOENT, FileCall::kRename, target_.work);

  bool placed = false, had_backup = false;
  std::string kept_backup;
  FileStatus st;
  if (keep == 1) st = KeepOldContent(placed, kept_backup, had_backup);
  if (st.ok()) st = files.Rename(target_.work, target_.file);
  if (!st.ok()) {
    if (placed) {
      // Put the backup back as it was; if that fails, the old backup stays
      // under its temporary name rather than being lost.
      if (!kept_backup.empty())
        files.Rename(kept_backup, target_.backup);
      else
        files.Unlink(target_.backup);
    }
    files.Unlink(target_.work);
    Gone();
    return st;
  }
  Gone();
  replaced = true;

  // The new content is in place; what follows only tidies and flushes.
  FileStatus late;
  if (!kept_backup.empty()) late = files.Unlink(kept_backup);
  const std::string dir = DirectoryOf(target_.file);
  st = files.SyncDirectory(dir);
  if (late.ok()) late = st;
  if (keep == 1 && DirectoryOf(target_.backup) != dir) {
    st = files.SyncDirectory(DirectoryOf(target_.backup));
    if (late.ok()) late = st;
  }
  return late;
}

FileStatus WorkFile::Discard() {
  if (writer_.is_open()) writer_.Close();  // its errors no longer matter
  if (!exists_) return {};
  FileStatus st = TheFileSystem().Unlink(target_.work);
  Gone();
  if (!st.ok() && st.error != ENOENT) return st;
  return {};
}

FileStatus CopyFileContent(const std::string& from, const std::string& to, unsigned perms) {
  FileSystem& files = TheFileSystem();
  RecordReader in;
  FileStatus st = in.Open(from);
  if (!st.ok()) return st;
  RecordWriter out;
  st = out.Open(to, CreateMode::kExclusive, kPrivate);
  if (!st.ok() && st.error == EEXIST) {
    st = files.Unlink(to);
    if (!st.ok()) return st;
    st = out.Open(to, CreateMode::kExclusive, kPrivate);
  }
  if (!st.ok()) return st;

  const size_t block = DefaultBlockBytes();
  for (;;) {
    const std::string_view bytes = in.Peek(block);
    if (bytes.empty() || !out.WriteBytes(bytes)) break;
    in.Skip(bytes.size());
  }
  st = in.status();
  if (st.ok()) st = out.Flush();
  if (st.ok()) st = files.SetMode(out.file(), perms);
  if (st.ok()) st = out.Sync();
  FileStatus closed = out.Close();
  if (st.ok()) st = closed;
  closed = in.Close();
  if (st.ok()) st = closed;
  if (!st.ok()) files.Unlink(to);
  return st;
}

}  // namespace tabrook
