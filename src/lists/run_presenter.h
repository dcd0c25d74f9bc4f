#pragma once
// What the user sees of a run of the processing frame, and how the user
// stops it. The screens show the progress window with its counters, the
// FINISHED and ABORTED windows and file errors in the message box, and stop
// a run on Esc; the command-line runner writes to standard error instead
// and stops a run on an interrupt. The frame itself is the same for both.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "lists/processing_frame.h"
#include "platform/file_system.h"

namespace tabrook {

// A run as the frame reports it.
struct RunProgress {
  std::span<const int64_t>
      counters;               // the numbers of the window's counter places, then the notices'
  int64_t bytes_read = 0;     // of the list, so far
  int64_t list_bytes = 0;     // the list's size when the run began
  int64_t bytes_written = 0;  // the new content, so far
};

class RunPresenter {
 public:
  virtual ~RunPresenter() = default;

  // The run begins; no file is open yet.
  virtual void Begin(const ProgressWindow& window) = 0;
  // The work file of an interrupted run stood under its name and was
  // replaced. The screens say nothing: the list was never at risk.
  virtual void LeftoverReplaced(const std::string& /*work_file*/) {}
  // The counters as they stand: now and then during the run, at the moments
  // the frame asks StopWanted, and once more at its end.
  virtual void Progress(const ProgressWindow& window, const RunProgress& progress) = 0;
  // Whether the user wants the run stopped (Esc, an interrupt).
  virtual bool StopWanted() = 0;
  // After each record or block; it must cost next to nothing.
  virtual void Step() = 0;
  // The files are closed and the counters final; the outcome comes next.
  virtual void Settled() = 0;
  // The list's name now holds the new content; Finished follows, after the
  // error of a tidying that failed, if any.
  virtual void Replaced() {}
  // The list was replaced by the new content (or, in a dry run, would be).
  virtual void Finished() = 0;
  // After Finished: what the run had to leave out (RunPlan::notices), one
  // text at a time.
  virtual void Notice(const std::string& text) = 0;
  // Stopped by the user: nothing changed.
  virtual void Aborted() = 0;
  // A file error. Before the list was replaced it fails the run and nothing
  // changed; after it (tidying up) the run still counts as finished.
  virtual void FileError(const FileStatus& status) = 0;
  // The run is over, whatever its outcome.
  virtual void End() = 0;
};

// The screens' way: the progress window over the dimmed screen, Esc, the
// closing windows and the message box.
RunPresenter& ScreenRunPresenter();

// Runs the frame on the current list, on the screen, with the read-ahead
// option's buffers. Without a keep choice the keep question is asked
// first (unless the run only reads); Esc there starts nothing.
RunOutcome RunProcessingFrame(const RunPlan& plan, std::optional<Keep> keep = std::nullopt);

// Keep::kNotAsked without asking when backups are not offered; otherwise
// the answer to the KEEP_BKU menu, nothing on Esc.
std::optional<Keep> AskKeepBackup();
// The FINISHED window with its tones; returns after a key.
void ShowFinished();
// The ABORTED window with a beep; returns after a key.
void ShowAborted();

}  // namespace tabrook
