#pragma once
// The work file of a run and the safe replacement of the list by it. At
// every moment the list's name holds either the old content or the new
// one, complete; the backup name holds the old backup or the old list.

#include <string>

#include "lists/record_writer.h"
#include "platform/file_system.h"

namespace tabrook {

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

class WorkFile {
 public:
  explicit WorkFile(const RunTarget& target) : target_(target) {}
  // A work file neither committed nor discarded (an exception) is deleted.
  ~WorkFile();
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;

  const RunTarget& target() const { return target_; }

  // Creates the work file empty in the list's directory; a leftover work
  // file is replaced.
  FileStatus Create();
  // Whether Create found a work file left by an interrupted run.
  bool replaced_leftover() const { return replaced_leftover_; }
  RecordWriter& writer() { return writer_; }

  // Makes the work file complete: flushed, given the list's owner (where
  // allowed) and permission bits, flushed to disk and closed.
  FileStatus Finish();

  // Replaces the list by the finished work file; with keep 1 the old
  // content becomes the backup. `replaced` tells whether the list's name now
  // holds the new content: an error after that point (flushing the
  // directory) leaves the run done. Before it, nothing has changed and the
  // work file is gone.
  FileStatus Commit(int keep, bool& replaced);

  // Closes and deletes the work file.
  FileStatus Discard();

 private:
  FileStatus KeepOldContent(bool& placed, std::string& kept_backup, bool& had_backup);

  // The work file no longer stands under its name (renamed or deleted).
  void Gone();

  RunTarget target_;
  RecordWriter writer_;
  bool exists_ = false;  // the work file is on disk under its name
  bool replaced_leftover_ = false;
  int signal_ticket_ = -1;  // a signal that ends the program deletes it
};

// A copy of `from` under the new name `to`, flushed to disk, with the
// permission bits `perms`.
FileStatus CopyFileContent(const std::string& from, const std::string& to, unsigned perms);

}  // namespace tabrook
