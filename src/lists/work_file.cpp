#include "lists/work_file.h"

#include <cerrno>
#include <vector>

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

FileStatus CheckRunFamily(const RunTarget& target) {
  FileSystem& files = TheFileSystem();
  std::vector<std::string> names = FamilyNamesOf(target.list);
  names.push_back(target.work);
  for (const std::string& name : names) {
    FileInfo info;
    FileStatus st = files.Lstat(name, info);
    if (!st.ok()) {
      if (st.error == ENOENT || st.error == ENOTDIR) continue;
      return st;
    }
    if (info.type == FileType::kSymlink) return FileFailure(EINVAL, FileCall::kSymlink, name);
    if (!info.SameFile(target.info)) continue;
    // Two second names of the list are what a run stopped between its
    // steps leaves, and harmless: a work file (Create deletes it unless a
    // run holds it) and a backup under a name of its own (it keeps the old
    // content by itself, as the list gets a new file).
    if (name == target.work) continue;
    if (name == target.backup && info.type == FileType::kRegular) {
      std::string real;
      st = files.RealPath(name, real);
      if (!st.ok()) return st;
      if (real != target.file) continue;
    }
    return FileFailure(EINVAL, FileCall::kSameFile, name);
  }
  return {};
}

FileStatus CheckListUnchanged(const RunTarget& target) {
  FileInfo now;
  FileStatus st = TheFileSystem().Stat(target.file, now);
  if (!st.ok()) {
    if (st.error == ENOENT) return FileFailure(ENOENT, FileCall::kChanged, target.list);
    return st;
  }
  if (!now.SameFile(target.info) || now.size != target.info.size ||
      now.mtime_ns != target.info.mtime_ns)
    return FileFailure(EBUSY, FileCall::kChanged, target.list);
  return {};
}

WorkFile::~WorkFile() {
  if (exists_) RemoveIfOurs();
  if (writer_.is_open()) writer_.Close();
  Gone();
  if (lock_.is_open()) TheFileSystem().Close(lock_);
}

void WorkFile::Gone() {
  exists_ = false;
  ForgetOnSignal(signal_ticket_);
  signal_ticket_ = -1;
}

bool WorkFile::Ours() const {
  FileInfo named;
  return TheFileSystem().Lstat(target_.work, named).ok() && named.SameFile(identity_);
}

FileStatus WorkFile::RemoveIfOurs() {
  FileStatus st;
  if (!known_ && writer_.is_open()) {
    st = TheFileSystem().StatOpen(writer_.file(), identity_);
    if (!st.ok()) return st;
    known_ = true;
  }
  if (!known_) return st;
  FileInfo named;
  st = TheFileSystem().Lstat(target_.work, named);
  if (st.ok() && named.SameFile(identity_)) st = TheFileSystem().Unlink(target_.work);
  if (!st.ok() && st.error != ENOENT) return st;
  return {};
}

FileStatus WorkFile::Create() {
  for (int tries = 0; tries < 3; ++tries) {
    FileStatus st = writer_.Open(target_.work, CreateMode::kExclusive, kPrivate);
    if (st.ok()) return Claim();
    if (st.error != EEXIST) return st;
    st = TakeOverLeftover();
    if (!st.ok()) return st;
  }
  // The name keeps coming back: other runs are at it.
  return FileFailure(EWOULDBLOCK, FileCall::kInUse, target_.work);
}

// The lock is taken through a descriptor of its own, which stays open when
// the writer closes. Between the creation and the lock, another run may
// have taken the fresh file for a leftover: then the run is refused as one
// that another run got ahead of, whether the name is gone, locked or another
// file's by then. On any failure the fresh file goes when the work file
// object does.
FileStatus WorkFile::Claim() {
  FileSystem& files = TheFileSystem();
  exists_ = true;
  FileStatus st = files.StatOpen(writer_.file(), identity_);
  if (!st.ok()) return st;
  known_ = true;
  // Without a place the work file outlives a signal, as after a power cut.
  RemoveOnSignal(target_.work, identity_.device, identity_.inode, signal_ticket_);
  const FileStatus in_use = FileFailure(EWOULDBLOCK, FileCall::kInUse, target_.work);
  st = files.OpenRead(target_.work, lock_);
  if (st.ok()) st = files.Lock(lock_);
  if (!st.ok() && (st.error == EWOULDBLOCK || st.error == ENOENT)) return in_use;
  FileInfo locked, named;
  if (st.ok()) st = files.StatOpen(lock_, locked);
  if (st.ok()) st = files.Lstat(target_.work, named);
  if (!st.ok() && st.error == ENOENT) return in_use;
  if (st.ok() && (!locked.SameFile(identity_) || !named.SameFile(identity_))) return in_use;
  return st;
}

// A work file under the name: left by an interrupted run when no run holds
// its lock, and then deleted; otherwise the run is refused.
FileStatus WorkFile::TakeOverLeftover() {
  FileSystem& files = TheFileSystem();
  FileInfo named;
  FileStatus st = files.Lstat(target_.work, named);
  if (!st.ok()) return st.error == ENOENT ? FileStatus{} : st;
  if (named.type == FileType::kSymlink)
    return FileFailure(EINVAL, FileCall::kSymlink, target_.work);
  if (named.type != FileType::kRegular)
    return FileFailure(EINVAL, FileCall::kNotRegular, target_.work);
  OpenFile held;
  st = files.OpenRead(target_.work, held);
  if (!st.ok()) return st.error == ENOENT ? FileStatus{} : st;
  st = files.Lock(held);
  FileInfo locked;
  if (st.ok()) st = files.StatOpen(held, locked);
  FileInfo again;
  if (st.ok() && locked.SameFile(named) && files.Lstat(target_.work, again).ok() &&
      again.SameFile(named)) {
    st = files.Unlink(target_.work);
    if (st.ok()) replaced_leftover_ = true;
    // Gone already: the run that had just made it gave it up (it found the
    // file locked here), and the name is free again.
    if (st.error == ENOENT) st = FileStatus{};
  }
  files.Close(held);
  if (!st.ok() && st.error == EWOULDBLOCK)
    return FileFailure(EWOULDBLOCK, FileCall::kInUse, target_.work);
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
    // The old backup's second name is on disk before the backup name moves
    // on: a power cut in between must not leave the old backup nameless.
    if (st.ok()) st = files.SyncDirectory(DirectoryOf(backup));
    if (!st.ok()) {
      files.Unlink(kept_backup);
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

// The work file takes the list's name in one step. Where the file system
// allows a second name, the step is made by a second name of the work file,
// so that the work file's own name (and its lock) stays claimed until
// Release.
FileStatus WorkFile::Replace() {
  FileSystem& files = TheFileSystem();
  const std::string staged = TemporaryName(target_.file, "new");
  FileStatus st = files.Link(target_.work, staged);
  if (!st.ok() && st.error == EEXIST) {
    st = files.Unlink(staged);
    if (st.ok()) st = files.Link(target_.work, staged);
  }
  if (!st.ok() && LinkRefused(st.error)) {
    st = files.Rename(target_.work, target_.file);
    if (st.ok()) Gone();
    return st;
  }
  if (!st.ok()) return st;
  st = files.Rename(staged, target_.file);
  if (!st.ok()) files.Unlink(staged);
  return st;
}

FileStatus WorkFile::Commit(Keep keep, bool& replaced) {
  FileSystem& files = TheFileSystem();
  replaced = false;
  if (!exists_ || !Ours()) return FileFailure(ENOENT, FileCall::kRename, target_.work);
  FileStatus st = CheckListUnchanged(target_);
  if (!st.ok()) return st;

  bool placed = false, had_backup = false;
  std::string kept_backup;
  if (keep == Keep::kSave) st = KeepOldContent(placed, kept_backup, had_backup);
  // Every entry made so far (the backup, the bad records, the work file) is
  // on disk before the list's name changes.
  const std::string dir = DirectoryOf(target_.file);
  if (st.ok()) st = files.SyncDirectory(dir);
  if (st.ok() && keep == Keep::kSave && DirectoryOf(target_.backup) != dir)
    st = files.SyncDirectory(DirectoryOf(target_.backup));
  if (st.ok()) st = CheckListUnchanged(target_);
  if (st.ok()) st = Replace();
  if (!st.ok()) {
    if (placed) {
      // Put the backup back as it was; if that fails, the old backup stays
      // under its temporary name rather than being lost.
      if (!kept_backup.empty())
        files.Rename(kept_backup, target_.backup);
      else
        files.Unlink(target_.backup);
    }
    return st;
  }
  replaced = true;

  // The new content is in place; what follows only tidies and flushes.
  FileStatus late;
  if (!kept_backup.empty()) late = files.Unlink(kept_backup);
  st = files.SyncDirectory(dir);
  if (late.ok()) late = st;
  return late;
}

void WorkFile::Discard() {
  if (writer_.is_open()) writer_.Close();  // its errors no longer matter
}

FileStatus WorkFile::Release() {
  FileStatus st;
  if (exists_) st = RemoveIfOurs();
  // A name that could not be removed gets one more try when the work file
  // object goes.
  if (!st.ok()) return st;
  Gone();
  if (lock_.is_open()) st = TheFileSystem().Close(lock_);
  return st;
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
