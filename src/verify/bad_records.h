#pragma once
// The bad-records file of a verification run and its protective copy. An
// earlier bad-records file is copied aside before the run, so that an
// aborted or failed run can put it back exactly as it was.

#include <string>
#include <string_view>

#include "lists/record_writer.h"
#include "platform/file_system.h"
#include "verify/verify_record.h"

namespace tabrook {

class BadRecords {
 public:
  // When a bad-records file exists: the ERASE_BAD question (Keep appends,
  // Overwrite starts the file afresh) and the copy beside it. False when the
  // question was cancelled or the copy could not be made (the user is told);
  // the bad-records file is then unchanged.
  bool Prepare();

  // Opens the file for the run: appending, or emptied after Overwrite. A new
  // file gets the permission bits of the list, whose records it holds.
  FileStatus Open();
  // The line "<code>,<record>" and CR-LF.
  FileStatus Write(RecordFault fault, std::string_view record);
  // Makes the written records durable and closes the file.
  FileStatus Close();

  // After an aborted or failed run: the file as it was before the run.
  void Restore();
  // After a finished run: the copy goes, and so does an empty file.
  void Tidy();

 private:
  std::string bad_;
  std::string old_;
  bool had_bad_ = false;    // a bad-records file was there before the run
  bool overwrite_ = false;  // the answer was Overwrite
  bool opened_ = false;     // the run touched the file
  RecordWriter writer_;
};

}  // namespace tabrook
