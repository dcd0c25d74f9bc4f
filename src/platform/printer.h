#pragma once
// The printer. A print job is a stream of bytes: appended to the file named
// by the environment variable TABROOK_PRINTER when it is set (for tests and
// machines without a spooler), otherwise handed to the print spooler `lp`
// (run directly with an argument list, never through a shell).

#include <string>
#include <string_view>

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

  // Starts the job; false with the reason when the printer cannot be reached.
  bool Open(std::string& error);
  // Sends bytes; false once anything has failed (Close gives the reason).
  bool Write(std::string_view bytes);
  // Ends the job and waits for the spooler to take it; false with the reason
  // when any part of the job failed.
  bool Close(std::string& error);

 private:
  int output_ = -1;       // the file, or our end of the spooler's input
  int spooler_err_ = -1;  // the spooler's error output
  int spooler_pid_ = -1;
  std::string failure_;  // the first thing that went wrong
};

// Prints the bytes as one job; false with the reason when it failed.
bool PrintBytes(std::string_view bytes, std::string& error);

}  // namespace tabrook
