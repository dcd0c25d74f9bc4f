#pragma once
// The bad-records file of a verification run and its protective copy. An
// earlier bad-records file is copied aside before the run, so that an
// aborted or failed run can put it back exactly as it was.

#include <string>
#include <string_view>

#include "lists/processing_frame.h"
#include "lists/record_writer.h"
#include "platform/file_system.h"
#include "verify/verify_record.h"

namespace tabrook {

// Writes the line "<code>,<record>" and CR-LF that the bad-records file
// keeps of an invalid record; false once the writer has failed.
bool WriteBadRecord(RecordWriter& to, RecordFault fault, std::string_view record);

class BadRecords {
 public:
  // When a bad-records file exists: the ERASE_BAD question (Keep appends,
  // Overwrite starts the file afresh). False when the question was
  // cancelled; nothing is written before the run.
  bool Prepare();
  // The same without the question, for a run outside the screens: Overwrite
  // or Keep as given. A dry run (writes kDiscard) later writes its records
  // nowhere.
  FileStatus Prepare(bool overwrite, RunWrites writes);

  // Opens the file for the run, once the run owns the list's family: an
  // earlier file is copied aside first, then appended to, or emptied after
  // Overwrite. A new file gets the permission bits of the list, whose
  // records it holds; they end with `line_end`, the list's.
  FileStatus Open(LineEnd line_end);
  // The file's writer, open once Open succeeded: the run writes the bad
  // records to it with WriteBadRecord.
  RecordWriter* writer() { return &writer_; }
  // Makes the written records durable and closes the file.
  FileStatus Close();

  // After an aborted or failed run: the file as it was before the run.
  // Gives the first error (the screen's Restore shows it).
  FileStatus Restore();
  // After a finished run: the copy goes, and so does an empty file. Gives
  // the first error.
  FileStatus Tidy();

 private:
  FileStatus CopyAside();

  std::string bad_;
  std::string old_;
  bool had_bad_ = false;    // a bad-records file was there before the run
  bool overwrite_ = false;  // the answer was Overwrite
  bool opened_ = false;     // the run touched the file
  bool discard_ = false;    // a dry run: nothing of the file changes
  RecordWriter writer_;
};

}  // namespace tabrook
