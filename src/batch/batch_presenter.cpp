/*
 * Turns the calls of a run into progress text for `write_` and keeps the results for whoever ends
 * the run. Begin names the counters from the window and resets the progress state; Progress stores
 * the counts, then draws a bar on a terminal or writes a line for a tenth of the list elsewhere.
 * `bar_shown_` remembers that a bar stands on the terminal line, so that Settled and Line can
 * blank it first. File errors and notices are only collected here, not written.
 */
#include "batch/batch_presenter.h"

#include <algorithm>
#include <utility>

namespace tabrook {

namespace {

constexpr auto kBarInterval = std::chrono::milliseconds(100);
// A cell is a little over 3 percent: 50% fills 15 of the 30.
constexpr int kBarCells = 30;

// Only the ends are trimmed, so a blank or colon inside a name stays; a text of nothing else gives
// "".
std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" :");
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(" :");
  return std::string(text.substr(first, last - first + 1));
}

// A list read from a pipe has no size known (-1): nothing of it is shown
// as read.
int Percent(int64_t done, int64_t total) {
  if (total < 0) return 0;
  // An empty list counts as fully read, which also keeps the division below from a zero.
  if (total == 0) return 100;
  return int(std::clamp<int64_t>(done * 100 / total, 0, 100));
}

}  // namespace

// One label may serve several counters. With "Read :     Changed :" at column 0 and counters at
// columns 7 and 21, the first gets "Read"; the second starts at column 8, after the first, and
// gets "Changed".
std::vector<std::string> CounterNames(const ProgressWindow& window) {
  std::vector<std::string> names;
  for (size_t i = 0; i < window.counters.size(); ++i) {
    const ProgressCounter& place = window.counters[i];
    // The label on the counter's row that starts left of it and closest to it.
    const ProgressLabel* label = nullptr;
    for (const ProgressLabel& l : window.labels)
      if (l.row == place.row && l.col <= place.col && (!label || l.col > label->col)) label = &l;
    std::string name;
    if (label) {
      int from = label->col;
      for (size_t j = 0; j < i; ++j) {
        const ProgressCounter& before = window.counters[j];
        // Only counters earlier in the vector, on the same row and left of this one, move the
        // start; so `from` never passes place.col and the length below cannot go negative.
        if (before.row == place.row && before.col >= from && before.col < place.col)
          from = before.col + 1;
      }
      const size_t begin = size_t(from - label->col);
      const size_t end = size_t(place.col - label->col);
      // An earlier counter may stand beyond the label's text, and substr throws when it starts
      // past the end; such a counter gets the numbered name instead.
      if (begin < label->text.size())
        name = Trimmed(std::string_view(label->text).substr(begin, end - begin));
    }
    if (name.empty()) name = "Counter " + std::to_string(i + 1);
    names.push_back(name);
  }
  return names;
}

std::string CounterText(const std::vector<std::string>& names,
                        const std::vector<int64_t>& counters) {
  std::string text;
  for (size_t i = 0; i < counters.size(); ++i) {
    if (i > 0) text += ", ";
    // Counters without a name are numbered from 1 by their place in the vector.
    if (i < names.size()) {
      text += names[i];
    } else {
      text += "Counter ";
      text += std::to_string(i + 1);
    }
    text += ' ';
    text += std::to_string(counters[i]);
  }
  return text;
}

std::string ProgressBarLine(std::string_view list, int64_t done, int64_t total,
                            std::string_view counters, int columns) {
  const int percent = Percent(done, total);
  // Rounded down, so 99% fills 29 cells and the bar is full only at 100%.
  const int filled = percent * kBarCells / 100;
  std::string line(list);
  line += " [";
  line.append(size_t(filled), '#');
  line.append(size_t(kBarCells - filled), '.');
  line += "] ";
  const std::string number = std::to_string(percent);
  // Pads the number to three places, so the counters behind it do not shift as it grows.
  line.append(3 - std::min<size_t>(3, number.size()), ' ');
  line += number + "%";
  if (!counters.empty()) {
    line += "  ";
    line += counters;
  }
  // The last column stays free: a line that filled it could wrap, and "\r" would no longer lead
  // back to its start.
  const size_t room = size_t(std::max(columns - 1, 1));
  if (line.size() > room) line.resize(room);
  return line;
}

// `write` and `stop` are called without a test, so both must hold a function.
BatchPresenter::BatchPresenter(BatchView view, Write write, std::function<bool()> stop)
    : view_(std::move(view)), write_(std::move(write)), stop_(std::move(stop)) {}

void BatchPresenter::Begin(const ProgressWindow& window) {
  names_ = CounterNames(window);
  counters_.assign(names_.size(), 0);
  bytes_read_ = bytes_written_ = 0;
  // errors_ and leftover_ are not reset, so what a measuring run recorded is still there when the
  // run proper begins.
  finished_ = aborted_ = false;
  notices_.clear();
  began_ = Clock::now();
  // Back to the clock's epoch, so a new run does not wait out the interval of the last bar.
  last_shown_ = Clock::time_point{};
  next_tenth_ = 1;
}

void BatchPresenter::Progress(const ProgressWindow&, const RunProgress& progress) {
  // The notices' counts come after the window's counters; they are told apart.
  const size_t shown = std::min(names_.size(), progress.counters.size());
  counters_.assign(progress.counters.begin(), progress.counters.begin() + ptrdiff_t(shown));
  bytes_read_ = progress.bytes_read;
  bytes_written_ = progress.bytes_written;
  // Quiet returns after the counts are stored, so they can still be read at the end.
  if (view_.quiet) return;
  const Clock::time_point now = Clock::now();
  if (view_.terminal) {
    if (now - last_shown_ < kBarInterval) return;
    last_shown_ = now;
    std::string line = "\r";
    line += ProgressBarLine(view_.list, progress.bytes_read, progress.list_bytes,
                            CounterText(names_, counters_), view_.columns);
    write_(line);
    bar_shown_ = true;
    return;
  }
  if (progress.list_bytes < 0) return;  // no tenth of it to tell
  const int percent = Percent(progress.bytes_read, progress.list_bytes);
  // At 34% with next_tenth_ 1 one line is written and next_tenth_ becomes 4, so the next comes at
  // 40%; tenths jumped over are not made up for.
  if (now - began_ < view_.quiet_start || percent < next_tenth_ * 10) return;
  next_tenth_ = percent / 10 + 1;
  write_(view_.list + ": " + std::to_string(percent) + "% read, " + CounterText(names_, counters_) +
         "\n");
}

void BatchPresenter::Settled() {
  EraseBar();
}

void BatchPresenter::FileError(const FileStatus& status) {
  errors_.push_back(status);
}

void BatchPresenter::LeftoverReplaced(const std::string& work_file) {
  // Without a "/" rfind gives npos, and npos + 1 is 0, so the whole name is kept.
  leftover_ = work_file.substr(work_file.rfind('/') + 1);
}

void BatchPresenter::Line(std::string_view text) {
  EraseBar();
  std::string line(text);
  line += '\n';
  write_(line);
}

void BatchPresenter::EraseBar() {
  if (!bar_shown_) return;
  // Blanks over the bar, the cursor back at the start of the line.
  std::string line(size_t(std::max(view_.columns - 1, 1)) + 2, ' ');
  // For 80 columns this is "\r", 79 blanks and "\r", as wide as the longest line ProgressBarLine
  // gives.
  line.front() = line.back() = '\r';
  write_(line);
  bar_shown_ = false;
}

}  // namespace tabrook
