#pragma once
// The printer. A print job is a stream of bytes: appended to the file named
// by the environment variable TABROOK_PRINTER when it is set (for tests and
// machines without a spooler), otherwise handed to the print spooler `lp`
// (run directly with an argument list, never through a shell).

#include <string>
#include <string_view>

#include "platform/status.h"

namespace tabrook {

// Whether the printer can take a job now: TABROOK_PRINTER is set, or the
// spooler has a default destination.
bool SpoolerReady();

class PrintJob {
 public:
  PrintJob() = default;
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;
  // A job still open is ended as Close would end it.
  ~PrintJob();

  // Starts the job; a failure says why the printer cannot be reached.
  Status Open();
  // Sends bytes; false once anything has failed (Close gives the reason).
  bool Write(std::string_view bytes);
  // Ends the job and waits for the spooler to take it; a failure says what
  // part of the job failed.
  Status Close();

 private:
  int output_ = -1;       // the file, or our end of the spooler's input
  int spooler_err_ = -1;  // the spooler's error output
  int spooler_pid_ = -1;
  std::string failure_;  // the first thing that went wrong
};

// Prints the bytes as one job.
Status PrintBytes(std::string_view bytes);

}  // namespace tabrook
