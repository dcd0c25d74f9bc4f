#pragma once
// The presenter of tabrook-run's runs: progress on standard error (a bar on
// a terminal, a line now and then otherwise), and the counters and file
// errors of the run kept for the lines that end it. A run stops when `stop` says so
// (an interrupt), at the moments the screens look for Esc.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/run_presenter.h"

namespace tabrook {

// The counters' names as the window's labels show them, in counter order:
// each the label text from the previous counter (or the label's start) up
// to the counter, blanks and the colon trimmed ("Records Read :" -> "Records
// Read").
std::vector<std::string> CounterNames(const ProgressWindow& window);

// "Records Read 1501, Records Changed 12"
std::string CounterText(const std::vector<std::string>& names,
                        const std::vector<int64_t>& counters);

// The progress bar of a terminal line of `columns` columns: the list's name,
// the bar, the percentage and the counters, cut to columns - 1 characters.
std::string ProgressBarLine(std::string_view list, int64_t done, int64_t total,
                            std::string_view counters, int columns);

struct BatchView {
  std::string list;       // the list as the user named it
  bool quiet = false;     // errors only
  bool terminal = false;  // standard error is a terminal: a bar
  int columns = 80;
  // A plain stream hears of a run only once it has lasted this long, and
  // then of every tenth of the list, so that the log of a short run holds
  // its summary alone.
  std::chrono::milliseconds quiet_start{2000};
};

class BatchPresenter : public RunPresenter {
 public:
  using Write = std::function<void(std::string_view)>;
  BatchPresenter(BatchView view, Write write, std::function<bool()> stop);

  void Begin(const ProgressWindow& window) override;
  void LeftoverReplaced(const std::string& work_file) override;
  void Progress(const ProgressWindow& window, const RunProgress& progress) override;
  bool StopWanted() override { return stop_(); }
  void Step() override {}
  void Settled() override;
  void Finished() override { finished_ = true; }
  void Notice(const std::string& text) override { notices_.push_back(text); }
  void Aborted() override { aborted_ = true; }
  void FileError(const FileStatus& status) override;
  void End() override {}

  // The last run's counters with their names, and its bytes.
  const std::vector<std::string>& names() const { return names_; }
  const std::vector<int64_t>& counters() const { return counters_; }
  int64_t bytes_read() const { return bytes_read_; }
  int64_t bytes_written() const { return bytes_written_; }
  bool finished() const { return finished_; }
  bool aborted() const { return aborted_; }
  // The name of a work file left by an interrupted run that this run
  // replaced; empty when there was none.
  const std::string& leftover() const { return leftover_; }
  // The file errors of the run, in order.
  const std::vector<FileStatus>& errors() const { return errors_; }
  // What the run had to leave out, in order.
  const std::vector<std::string>& notices() const { return notices_; }

  // Writes a line of its own (the bar, if shown, goes first).
  void Line(std::string_view text);

 private:
  using Clock = std::chrono::steady_clock;
  void EraseBar();

  BatchView view_;
  Write write_;
  std::function<bool()> stop_;
  std::vector<std::string> names_;
  std::vector<int64_t> counters_;
  int64_t bytes_read_ = 0, bytes_written_ = 0;
  bool finished_ = false, aborted_ = false;
  std::vector<FileStatus> errors_;
  std::vector<std::string> notices_;
  std::string leftover_;
  Clock::time_point began_, last_shown_;
  bool bar_shown_ = false;
  int next_tenth_ = 1;  // the next tenth of the list told on a plain stream
};

}  // namespace tabrook
