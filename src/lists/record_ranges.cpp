#include "lists/record_ranges.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

namespace tabrook {

namespace {

constexpr size_t kNoRange = std::numeric_limits<size_t>::max();
// A worker publishes its counters and looks for a stop after this many
// records or bytes, whichever comes first.
constexpr int64_t kPublishRecords = 1024;
constexpr int64_t kPublishBytes = 1 << 20;
// The bytes read at a time while looking for a cut.
constexpr size_t kCutWindow = 4 << 10;
// The plain records a worker takes from its reader at a time.
constexpr size_t kPlainBytes = 256 << 10;
// After a record that a take leaves, the bytes read one record at a time.
constexpr int64_t kAloneBytes = kPlainBytes / 4;
// A writing run's memory for a range stays allocated up to this many times
// the range's size; a huge record's is given back.
constexpr size_t kKeptRanges = 4;

// Runs the step over plain records as the reader took them, each with its
// line end; counts them in `records`.
FileStatus StepPlainRecords(std::string_view plain, LineEnd line_end, const RecordStep& step,
                            RunContext& run, int64_t& records) {
  FileStatus st;
  ForEachPlainRecord(plain, line_end, [&](std::string_view record) {
    st = step(record, run);
    if (!st.ok()) return false;
    ++records;
    return true;
  });
  return st;
}

}  // namespace

int64_t NextSureCut(const OpenFile& file, LineEnd line_end, int64_t from, int64_t limit,
                    FileStatus& status, bool data_after) {
  const bool crlf = line_end == LineEnd::kCrLf;
  const char end = RecordEndByte(line_end);
  // bytes[i] is the byte at at - 1 + i: the one before `at` first, then the
  // window, then the two bytes after it (a LF that goes with a CR, and the
  // byte after the cut).
  std::vector<char> bytes(kCutWindow + 3);
  for (int64_t at = from; limit < 0 || at < limit; at += int64_t(kCutWindow)) {
    size_t held = 0;
    while (held < bytes.size()) {
      size_t got = 0;
      const FileStatus st = TheFileSystem().ReadAt(file, at - 1 + int64_t(held),
                                                   bytes.data() + held, bytes.size() - held, got);
      if (!st.ok()) {
        status = st;
        return -1;
      }
      if (got == 0) break;
      held += got;
    }
    const bool whole = held == bytes.size();  // else the file ends in this window
    const size_t last = whole ? kCutWindow + 1 : held;
    for (size_t i = 1; i < last; ++i) {
      const void* hit = std::memchr(bytes.data() + i, end, last - i);
      if (!hit) break;
      i = size_t(static_cast<const char*>(hit) - bytes.data());
      const int64_t at_end = at - 1 + int64_t(i);
      if (limit >= 0 && at_end >= limit) return -1;
      if (crlf && bytes[i - 1] == '\n') continue;  // this CR may be data
      const bool lf_after = crlf && i + 1 < held && bytes[i + 1] == '\n';
      const size_t cut = i + 1 + (lf_after ? 1 : 0);
      if (data_after && (cut >= held || IsBlankTailByte(bytes[cut]))) continue;
      return at - 1 + int64_t(cut);
    }
    if (!whole) return -1;
  }
  return -1;
}

RecordRanges::RecordRanges(const Setup& setup, int threads, bool start_threads)
    : setup_(setup),
      failed_range_(kNoRange),
      turns_(size_t(std::max(threads, 1))),
      bytes_written_(setup.out ? setup.out->bytes_written() : 0) {
  threads = std::max(threads, 1);
  const int64_t body = std::max<int64_t>(setup.list_bytes - setup.start, 1);
  int64_t range = setup.range_bytes;
  if (range <= 0) range = (body + 4 * threads - 1) / (4 * threads);
  range_bytes_ = std::max<int64_t>(range, 1);
  ranges_ = size_t((body + range_bytes_ - 1) / range_bytes_);
  for (int i = 0; i < threads; ++i) {
    auto worker = std::make_unique<Worker>(setup.block_bytes);
    worker->number = size_t(i);
    worker->step = setup.make_step(StepFor::kWorker);
    if (setup.make_records_step) worker->records_step = setup.make_records_step(StepFor::kWorker);
    worker->context.reset(
        new RunContext(worker->reader, setup.out ? &worker->out : nullptr, setup.counters));
    if (setup.out) {
      worker->out.OpenInMemory();
      worker->out.set_line_end(setup.out->line_end());
      worker->side.OpenInMemory();
      worker->side.set_line_end(setup.side ? setup.side->line_end() : setup.out->line_end());
      if (setup.side) worker->context->side_ = &worker->side;
    }
    worker->published.assign(setup.counters, 0);
    workers_.push_back(std::move(worker));
  }
  for (auto& worker : workers_) {
    if (!start_threads) break;
    {
      std::lock_guard lock(mutex_);
      ++working_;
    }
    try {
      worker->thread = std::thread([this, w = worker.get()] { Work(*w); });
    } catch (const std::system_error&) {
      std::lock_guard lock(mutex_);
      --working_;
      break;  // no more threads to be had: those started read every range
    }
    ++started_;
  }
}

RecordRanges::~RecordRanges() {
  Stop();
  for (auto& worker : workers_)
    if (worker->thread.joinable()) worker->thread.join();
}

int64_t RecordRanges::StepAt(size_t k) const {
  return setup_.start + int64_t(k) * range_bytes_;
}

bool RecordRanges::Stopping(size_t range) const {
  return stop_.load(std::memory_order_relaxed) ||
         range > failed_range_.load(std::memory_order_relaxed);
}

void RecordRanges::Stop() {
  stop_ = true;
  turns_.WakeAll();
}

void RecordRanges::Failed(size_t range, const FileStatus& st, std::exception_ptr failure) {
  {
    std::lock_guard lock(mutex_);
    if (range >= failed_range_) return;
    failed_range_ = range;
    failure_status_ = st;
    failure_ = std::move(failure);
  }
  // The ranges after it waiting for their turn are not written.
  turns_.WakeAll();
}

void RecordRanges::Work(Worker& worker) {
  for (;;) {
    const size_t range = next_++;
    if (range >= ranges_) break;
    const bool stopping = Stopping(range);
    if (!stopping) ReadRange(worker, range, nullptr);
    WriteInTurn(worker, range);
    if (stopping) break;
  }
  {
    std::lock_guard lock(mutex_);
    --working_;
  }
  done_.notify_all();
}

void RecordRanges::RunHere(const std::function<void(int64_t records)>& watch) {
  Worker& worker = *workers_.front();
  for (size_t range = 0; range < ranges_ && !Stopping(range); ++range) {
    ReadRange(worker, range, &watch);
    WriteInTurn(worker, range);
  }
}

void RecordRanges::WriteInTurn(Worker& worker, size_t range) {
  if (!setup_.out) return;
  // After a stop or a range that failed nothing more is written; the
  // turns end there too, and every range after it stops waiting.
  const auto stopping = [&] { return Stopping(range); };
  if (!turns_.Wait(worker.number, range, stopping) || stopping()) return;
  // This range's turn: the ranges after it wait until it is passed on, so
  // the writers are this thread's alone. A range that failed is written up
  // to its failure, as a run on one thread would have written it.
  FileStatus st;
  RecordWriter& out = *setup_.out;
  out.WriteBytes(worker.out.held());
  st = out.status();
  if (setup_.side) {
    setup_.side->WriteBytes(worker.side.held());
    if (st.ok()) st = setup_.side->status();
  }
  if (!st.ok()) Failed(range, st);
  bytes_written_.store(out.bytes_written(), std::memory_order_relaxed);
  turns_.Pass(range);
}

void RecordRanges::ReadRange(Worker& worker, size_t range,
                             const std::function<void(int64_t)>* watch) {
  if (setup_.out) {
    // Emptied first, as a range may turn out to hold nothing; room for
    // about what its records make, got at once.
    const size_t bytes = size_t(range_bytes_);
    worker.out.Clear(kKeptRanges * bytes);
    worker.side.Clear(kKeptRanges * bytes);
    worker.out.Reserve(bytes + bytes / 4);
  }
  FileStatus st;
  const OpenFile& file = *setup_.file;
  const LineEnd line_end = setup_.line_end;
  const bool last = range + 1 == ranges_;
  int64_t from = setup_.start;
  const bool blank_tail = setup_.blank_tail_ends;
  if (range > 0)
    from =
        NextSureCut(file, line_end, StepAt(range), last ? -1 : StepAt(range + 1), st, blank_tail);
  int64_t to = -1;  // the end of the file
  if (st.ok() && from >= 0 && !last)
    to = NextSureCut(file, line_end, StepAt(range + 1), -1, st, blank_tail);
  if (!st.ok()) return Failed(range, st);
  if (from < 0 || (to >= 0 && to <= from)) return;  // the cuts fell together: nothing here

  RecordReader& in = worker.reader;
  RunContext& run = *worker.context;
  in.OpenRange(file, from, to, line_end);
  // Data follows a range cut before the end of the file: its blank records
  // are records, and only the range read to the end meets the list's tail.
  in.set_blank_tail_ends(blank_tail && to < 0);
  int64_t records = 0, published_at = from;
  const auto publish = [&] {
    {
      std::lock_guard lock(mutex_);
      worker.published = run.counters_;
      worker.bytes_published = worker.bytes_done + (in.position() - from);
    }
    published_at = in.position();
    if (watch) (*watch)(records);
    records = 0;
  };
  try {
    std::string_view record;
    int64_t alone_until = -1;  // the records before it are read one by one
    for (;;) {
      // Many records at a time; any other one by itself, and the records
      // after it too for a while: a take first moves the reader's unread
      // bytes to the front of its buffer, which done after every record of
      // a part full of such records cost far more than reading them.
      if (in.position() < alone_until || TakeMany(worker, records, st) == 0) {
        if (!st.ok()) break;
        if (in.position() >= alone_until) alone_until = in.position() + kAloneBytes;
        if (!in.ReadRecord(record)) break;
        st = worker.step(record, run);
        ++records;
      }
      if (!st.ok()) break;
      if (records >= kPublishRecords || in.position() - published_at >= kPublishBytes) {
        publish();
        if (Stopping(range)) break;
      }
    }
    if (st.ok()) st = in.status();
  } catch (const std::bad_alloc&) {
    st = FileFailure(ENOMEM, FileCall::kWrite, "");
  } catch (...) {
    Failed(range, st, std::current_exception());
  }
  publish();
  worker.bytes_done += in.position() - from;
  in.Close();
  if (!st.ok()) Failed(range, st);
}

size_t RecordRanges::TakeMany(Worker& worker, int64_t& records, FileStatus& st) {
  RecordReader& in = worker.reader;
  if (!worker.records_step) {
    const std::string_view plain = in.TakePlainRecords(kPlainBytes);
    if (!plain.empty())
      st = StepPlainRecords(plain, setup_.line_end, worker.step, *worker.context, records);
    return plain.size();
  }
  const std::string_view bytes = in.Peek(kPlainBytes);
  if (bytes.empty()) return 0;
  size_t taken = 0;
  int64_t count = 0;
  st = worker.records_step(bytes, taken, count, *worker.context);
  in.Skip(taken);
  records += count;
  return taken;
}

bool RecordRanges::WaitDone(int milliseconds) {
  std::unique_lock lock(mutex_);
  return done_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                        [&] { return working_ == 0; });
}

int64_t RecordRanges::bytes_read() {
  std::lock_guard lock(mutex_);
  int64_t bytes = setup_.start;
  for (const auto& worker : workers_) bytes += worker->bytes_published;
  return bytes;
}

void RecordRanges::AddCounters(std::vector<int64_t>& counters) {
  std::lock_guard lock(mutex_);
  for (const auto& worker : workers_)
    for (size_t i = 0; i < counters.size() && i < worker->published.size(); ++i)
      counters[i] += worker->published[i];
}

FileStatus RecordRanges::status() {
  std::lock_guard lock(mutex_);
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  return failure_status_;
}

}  // namespace tabrook
