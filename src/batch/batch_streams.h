#pragma once
// The list "-" of tabrook-run: the first part of standard input taken into
// a file of a scratch directory, so that what looks at a list before its
// run (its line ends, its first record, its character set) reads it as it
// reads any list; the run reads on from standard input after that part and
// writes its result straight to standard output. A run that must read the
// whole list before it starts (the measuring pass of AutoSize, a cut that
// must leave a byte) reads a regular file on standard input again in place,
// from where the taken part ended; from a pipe, which cannot be read twice,
// it gets the whole of standard input in the file. The bad records of a
// verification go to the file the command names.

#include <cstdint>
#include <string>

#include "batch/batch_command.h"
#include "batch/batch_list.h"
#include "lists/processing_frame.h"
#include "platform/file_system.h"
#include "platform/scratch_directory.h"

namespace tabrook {

class StreamList {
 public:
  StreamList() = default;
  StreamList(const StreamList&) = delete;
  StreamList& operator=(const StreamList&) = delete;
  // The scratch directory goes with everything in it.
  ~StreamList();

  // Reads the first kHeadBytes of standard input into the scratch file, or
  // all of it when it ends there, or when `whole` (the list is read before
  // the run) and standard input is not a regular file. Fails on a failure
  // or an interrupt.
  BatchError Take(bool whole);
  static constexpr size_t kHeadBytes = 1 << 20;
  // The scratch file the run starts on.
  const std::string& path() const { return path_; }
  // The bytes of the whole list: the file's and those left after it (-1:
  // not known).
  int64_t list_bytes() const;
  // A run of the frame on the list reads on from standard input after the
  // scratch file.
  void ReadOn(RunInputs& inputs) const;
  // After a run that read the list before the run proper: standard input
  // back where the scratch file's part ended.
  BatchError Rewind() const;

  // Before a verification: the bad-records file of the command put where
  // the run adds to it (`bad_file`, the scratch list's .BAD), unless the
  // command empties it first.
  BatchError BringBadRecords(const BatchCommand& command, const std::string& bad_file);
  // After a finished run, whose list went to standard output as it was
  // made: the bad-records file of a verification back under the command's
  // name.
  BatchError Deliver(const BatchCommand& command, const std::string& bad_file);

 private:
  std::string dir_, path_;
  OpenFile input_ = StandardInput();
  int64_t head_bytes_ = 0;
  bool rest_ = false;        // the list goes on in standard input
  int64_t rest_at_ = -1;     // where it goes on in a regular file
  int64_t rest_bytes_ = -1;  // how many bytes are left there (-1: not known)
};

}  // namespace tabrook
