#pragma once
// The work file of a run and the safe replacement of the list by it. At
// every moment the list's name holds either the old content or the new
// one, complete; the backup name holds the old backup or the old list.

#include <string>

#include "lists/record_writer.h"
#include "platform/file_system.h"

namespace tabrook {

// What becomes of the list's old content when a run replaces it: the
// answer to the keep question, or kNotAsked where backups are not offered.
enum class Keep {
  kNotAsked,  // the old content goes
  kSave,      // the old content becomes the backup
  kDiscard,   // the old content goes
};

// The files of one run.
struct RunTarget {
  std::string list;    // the list's name as the user knows it
  std::string file;    // the regular file behind it (a symbolic link followed)
  std::string work;    // the work file, beside `file`
  std::string backup;  // the backup file, beside `list`
  FileInfo info;       // `file` before the run
};

// Resolves the list's name and checks that a regular file stands behind it.
FileStatus ResolveRunTarget(const std::string& list, RunTarget& target);
// For a run that writes: none of the list's family files may be the list
// itself, nor a symbolic link (it is never written through).
FileStatus CheckRunFamily(const RunTarget& target);
// The list is still the file the run read: same inode, size and time of
// its last change.
FileStatus CheckListUnchanged(const RunTarget& target);

// A run owns its work file for its whole life: it holds an exclusive lock
// on it from its creation until Release, so that no other run of the same
// family (lists sharing the base name share the work file, the backup and
// the bad records) can start meanwhile. Only a work file that no live run
// holds counts as left by an interrupted run. Every rename and delete first
// checks that the name still stands for the file this run made.
class WorkFile {
 public:
  // The work file is written through a buffer of `block_bytes` (0: the
  // default of sequential files).
  explicit WorkFile(const RunTarget& target, size_t block_bytes = 0)
      : target_(target), writer_(block_bytes) {}
  // A work file neither committed nor discarded (an exception) is deleted.
  ~WorkFile();
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;

  const RunTarget& target() const { return target_; }

  // Creates the work file empty in the list's directory and locks it; a
  // leftover work file is replaced. A work file that another run holds
  // refuses the run (FileCall::kInUse).
  FileStatus Create();
  // Whether Create found a work file left by an interrupted run.
  bool replaced_leftover() const { return replaced_leftover_; }
  RecordWriter& writer() { return writer_; }

  // Makes the work file complete: flushed, given the list's owner (where
  // allowed) and permission bits, flushed to disk and closed.
  FileStatus Finish();

  // Replaces the list by the finished work file; with Keep::kSave the old
  // content becomes the backup. A list changed by another program during
  // the run is not replaced (FileCall::kChanged). `replaced` tells whether
  // the list's name now holds the new content: an error after that point
  // (flushing the directory) leaves the run done. Before it, nothing has
  // changed. The work file's name stays claimed (as a second name of the
  // new list, where the file system allows it) until Release.
  FileStatus Commit(Keep keep, bool& replaced);

  // Closes the work file; its content goes at Release.
  void Discard();

  // Ends the claim: the work file's name goes (if it still stands for this
  // run's file) and so does the lock.
  FileStatus Release();

 private:
  FileStatus KeepOldContent(bool& placed, std::string& kept_backup, bool& had_backup);
  FileStatus Claim();
  FileStatus TakeOverLeftover();
  // The work file's name still stands for this run's file.
  bool Ours() const;
  // Deletes the work file if its name still stands for this run's file.
  FileStatus RemoveIfOurs();
  FileStatus Replace();

  // The work file no longer stands under its name (renamed or deleted).
  void Gone();

  RunTarget target_;
  RecordWriter writer_;
  OpenFile lock_;        // holds the lock on the work file
  FileInfo identity_;    // the work file this run made
  bool known_ = false;   // identity_ is known
  bool exists_ = false;  // the work file is on disk under its name
  bool replaced_leftover_ = false;
  int signal_ticket_ = -1;  // a signal that ends the program deletes it
};

// A copy of `from` under the new name `to`, flushed to disk, with the
// permission bits `perms`.
FileStatus CopyFileContent(const std::string& from, const std::string& to, unsigned perms);

}  // namespace tabrook
