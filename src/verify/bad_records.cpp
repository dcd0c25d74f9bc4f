#include "verify/bad_records.h"

#include <cerrno>

#include "control/globals.h"
#include "lists/current_list.h"
#include "lists/file_error.h"
#include "lists/work_file.h"
#include "platform/files.h"
#include "screen/menu.h"
#include "screen/windows.h"

namespace tabrook {

namespace {
constexpr int kOverwrite = 2;
constexpr unsigned kNewFileRights = 0666;
}  // namespace

bool BadRecords::Prepare() {
  bad_ = BadFileName();
  old_ = OldBadFileName();
  had_bad_ = FileExists(bad_);
  overwrite_ = opened_ = false;
  if (!had_bad_) return true;

  const std::string tag = HelpTag;  // the menu takes the help tag; the run's screen wants it back
  pushscr();
  DimScreen();
  int choice = 1;
  ShowMenu("ERASE_BAD", choice);
  popscr();
  HelpTag = tag;

  // The copy is taken whatever the answer, so the old records survive any
  // mishap of the run.
  FileInfo info;
  FileStatus st = TheFileSystem().Stat(bad_, info);
  if (st.ok()) st = CopyFileContent(bad_, old_, info.mode & 07777);
  if (!st.ok()) {
    ReportFileError(st);
    return false;
  }
  if (choice == -1) return false;
  overwrite_ = choice == kOverwrite;
  return true;
}

FileStatus BadRecords::Open() {
  unsigned rights = kNewFileRights;
  FileInfo list;
  if (TheFileSystem().Stat(ListFileName(), list).ok()) rights = list.mode & kNewFileRights;
  opened_ = true;
  return writer_.Open(bad_, overwrite_ ? CreateMode::kTruncate : CreateMode::kAppend, rights);
}

FileStatus BadRecords::Write(RecordFault fault, std::string_view record) {
  writer_.WriteBytes(FaultCode(fault));
  writer_.WriteBytes(",");
  writer_.WriteRecord(record);
  return writer_.status();
}

FileStatus BadRecords::Close() {
  FileStatus st = writer_.Sync();
  const FileStatus closed = writer_.Close();
  return st.ok() ? closed : st;
}

void BadRecords::Restore() {
  if (writer_.is_open()) writer_.Close();  // its errors no longer matter
  if (!opened_) return;                    // the run never reached the file
  FileStatus st;
  if (had_bad_)
    st = TheFileSystem().Rename(old_, bad_);  // replaces the run's file in one step
  else
    DeleteIfExists(bad_, &st);
  if (!st.ok()) ReportFileError(st);
}

void BadRecords::Tidy() {
  FileStatus st;
  if (had_bad_) DeleteIfExists(old_, &st);
  if (!st.ok()) ReportFileError(st);
  FileInfo info;
  if (TheFileSystem().Stat(bad_, info).ok() && info.size == 0) {
    st = TheFileSystem().Unlink(bad_);
    if (!st.ok()) ReportFileError(st);
  }
}

}  // namespace tabrook
