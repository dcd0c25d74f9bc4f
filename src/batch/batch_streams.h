#pragma once
// The list "-" of tabrook-run: standard input taken into a file of a
// scratch directory, so that the run reads it as it reads any list (its
// first record, the measuring pass of AutoSize, the safe replacement), and
// the result written to standard output once the run has finished. The bad
// records of a verification go to the file the command names.

#include <string>

#include "batch/batch_command.h"
#include "batch/batch_list.h"

namespace tabrook {

class StreamList {
 public:
  StreamList() = default;
  StreamList(const StreamList&) = delete;
  StreamList& operator=(const StreamList&) = delete;
  // The scratch directory goes with everything in it.
  ~StreamList();

  // Reads standard input to its end into the scratch file; false (with the
  // reason) on a failure or an interrupt.
  bool Take(BatchError& error);
  // The scratch file the run works on.
  const std::string& path() const { return path_; }

  // Before a verification: the bad-records file of the command put where
  // the run adds to it (`bad_file`, the scratch list's .BAD), unless the
  // command empties it first.
  bool BringBadRecords(const BatchCommand& command, const std::string& bad_file, BatchError& error);
  // After a finished run: the new list to standard output, and after a
  // verification the bad-records file back under the command's name.
  bool Deliver(const BatchCommand& command, const std::string& bad_file, BatchError& error);

 private:
  std::string dir_, path_;
};

}  // namespace tabrook
