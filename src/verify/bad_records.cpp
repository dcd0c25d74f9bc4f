#include "verify/bad_records.h"

#include <cerrno>

#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/record_reader.h"
#include "lists/work_file.h"
#include "platform/files.h"
#include "platform/standard_streams.h"
#include "screen/menu.h"

namespace tabrook {

namespace {
constexpr int kOverwrite = 2;
constexpr unsigned kNewFileRights = 0666;

// Whether the file's last byte is no line end, so that bytes appended to
// it would run on its last line. Read through to its end: the files it is
// asked about are the bad records of earlier runs.
FileStatus EndsInOpenLine(const std::string& path, bool& open_line) {
  RecordReader in;
  FileStatus st = in.Open(path);
  char last = '\n';
  while (st.ok()) {
    const std::string_view bytes = in.Peek(DefaultBlockBytes());
    if (bytes.empty()) break;
    last = bytes.back();
    in.Skip(bytes.size());
  }
  const FileStatus closed = in.Close();
  if (st.ok()) st = closed;
  open_line = last != '\n' && last != '\r';
  return st;
}
}  // namespace

bool BadRecords::Prepare() {
  bad_ = BadFileName();
  old_ = OldBadFileName();
  had_bad_ = FileExists(bad_);
  overwrite_ = opened_ = discard_ = false;
  if (!had_bad_) return true;

  const int choice = AskMenu("ERASE_BAD");
  if (choice == -1) return false;
  overwrite_ = choice == kOverwrite;
  return true;
}

FileStatus BadRecords::Prepare(bool overwrite, RunWrites writes) {
  bad_ = BadFileName();
  old_ = OldBadFileName();
  had_bad_ = FileExists(bad_);
  opened_ = false;
  overwrite_ = overwrite;
  discard_ = writes == RunWrites::kDiscard;
  return {};
}

FileStatus BadRecords::CopyAside() {
  FileInfo info;
  FileStatus st = TheFileSystem().Stat(bad_, info);
  if (st.ok()) st = CopyFileContent(bad_, old_, info.mode & 07777);
  return st;
}

FileStatus BadRecords::Open(LineEnd line_end) {
  writer_.set_line_end(line_end);
  unsigned rights = kNewFileRights;
  FileInfo list;
  if (TheFileSystem().Stat(ListFileName(), list).ok()) rights = list.mode & kNewFileRights;
  if (discard_) {
    opened_ = true;
    return writer_.Open(kNullDevice, CreateMode::kAppend);
  }
  // The copy is taken once the run owns the list's family, whatever the
  // answer, so that the old records survive any mishap of the run.
  had_bad_ = FileExists(bad_);
  if (had_bad_) {
    // The copy is on disk, under its name, before the file changes.
    FileStatus st = CopyAside();
    if (st.ok()) st = TheFileSystem().SyncDirectory(DirectoryOf(old_));
    if (!st.ok()) {
      DeleteIfExists(old_);
      return st;
    }
  }
  opened_ = true;
  bool open_line = false;
  if (had_bad_ && !overwrite_) {
    const FileStatus st = EndsInOpenLine(bad_, open_line);
    if (!st.ok()) return st;
  }
  FileStatus st =
      writer_.Open(bad_, overwrite_ ? CreateMode::kTruncate : CreateMode::kAppend, rights);
  // The next bad record starts on a line of its own.
  if (st.ok() && open_line) writer_.WriteBytes(LineEndBytes(writer_.line_end()));
  return st;
}

bool WriteBadRecord(RecordWriter& to, RecordFault fault, std::string_view record) {
  to.WriteBytes(FaultCode(fault));
  to.WriteBytes(",");
  return to.WriteRecord(record);
}

FileStatus BadRecords::Close() {
  if (discard_) return writer_.Close();
  FileStatus st = writer_.Sync();
  const FileStatus closed = writer_.Close();
  return st.ok() ? closed : st;
}

FileStatus BadRecords::Restore() {
  if (writer_.is_open()) writer_.Close();  // its errors no longer matter
  FileStatus st;
  if (!opened_ || discard_) return st;  // the run never reached the file
  if (had_bad_)
    st = TheFileSystem().Rename(old_, bad_);  // replaces the run's file in one step
  else
    st = DeleteIfExists(bad_);
  return st;
}

FileStatus BadRecords::Tidy() {
  FileStatus st;
  if (discard_) return st;
  if (had_bad_) st = DeleteIfExists(old_);
  FileInfo info;
  if (TheFileSystem().Stat(bad_, info).ok() && info.size == 0) {
    const FileStatus gone = TheFileSystem().Unlink(bad_);
    if (st.ok()) st = gone;
  }
  return st;
}

}  // namespace tabrook
