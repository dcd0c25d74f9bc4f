#include "lists/record_batches.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>
#include <utility>

namespace tabrook {

RecordBatches::RecordBatches(const StepMaker& make, int threads, size_t batch_bytes,
                             size_t counters, RecordReader& reader, LineEnd line_end,
                             RecordWriter* out, RecordWriter* side, bool start_threads)
    : batch_bytes_(std::max<size_t>(batch_bytes, 1)),
      out_(out),
      side_(side),
      streamed_(bool(make.stream)),
      bytes_written_(out ? out->bytes_written() : 0) {
  threads = make.stream ? 1 : std::max(threads, 1);
  // A batch a worker, half as many again and a few more waiting: batches
  // are written in the list's order, so a batch whose worker is slow (or
  // put off by the machine's other work) holds the finished ones after it,
  // and the frame reads on only into a free one. A few workers get two
  // each. A streamed run's one worker gets a longer queue, so that neither
  // side waits on the other's every batch.
  const int batches = make.stream ? 8 : threads + threads / 2 + std::min(threads, 4);
  for (int i = 0; i < batches; ++i) {
    auto batch = std::make_unique<Batch>();
    batch->out.OpenInMemory();
    batch->side.OpenInMemory();
    batch->out.set_line_end(line_end);
    batch->side.set_line_end(line_end);
    batch->counters.assign(counters, 0);
    batches_.push_back(std::move(batch));
  }
  for (int i = 0; i < threads; ++i) {
    auto worker = std::make_unique<Worker>();
    if (make.record) worker->step = make.record(StepFor::kWorker);
    if (make.block) worker->block_step = make.block(StepFor::kWorker);
    if (make.stream) worker->block_step = make.stream;
    worker->context.reset(new RunContext(reader, nullptr, counters));
    workers_.push_back(std::move(worker));
  }
  for (auto& worker : workers_) {
    if (!start_threads) break;
    try {
      worker->thread = std::thread([this, w = worker.get()] { Work(*w); });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those started do the work
    }
    ++started_;
  }
  frame_writes_ = streamed_;
  if (streamed_ && started_ > 0) {
    try {
      writer_ = std::thread([this] { WriteStream(); });
      frame_writes_ = false;
      stream_writer_ = true;
    } catch (const std::system_error&) {
    }
  }
}

RecordBatches::~RecordBatches() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  work_ready_.notify_all();
  stream_done_.notify_all();
  for (auto& worker : workers_)
    if (worker->thread.joinable()) worker->thread.join();
  if (writer_.joinable()) writer_.join();
}

bool RecordBatches::OldestWritten() {
  std::lock_guard lock(mutex_);
  return !pending_.empty() && pending_.front()->written;
}

int64_t RecordBatches::Submit(RecordReader& in, int64_t first_record) {
  Batch& batch = *batches_[next_];
  Release(batch);
  int64_t records = 0;
  // The usual batch is the list's bytes where the reader read them (its
  // buffer and the batch's change places), cut by the worker; the records
  // that are no plain run of bytes are copied one at a time.
  const std::string_view plain = in.TakePlainRecordsOut(batch_bytes_, batch.taken, records);
  batch.plain = !plain.empty();
  batch.line_end = in.line_end();
  if (batch.plain) {
    batch.view = plain;
  } else {
    std::string_view record;
    // Every record counts a byte at least, so that empty ones fill a batch too.
    while (batch.bytes.size() + batch.ends.size() < batch_bytes_ && in.ReadRecord(record)) {
      batch.bytes.append(record);
      batch.ends.push_back(batch.bytes.size());
    }
    records = int64_t(batch.ends.size());
    batch.view = batch.bytes;
  }
  if (records == 0) return 0;
  batch.block = 0;
  batch.stream = false;
  Hand(batch, first_record);
  return records;
}

int64_t RecordBatches::SubmitBlocks(RecordReader& in, size_t block, int64_t first_block) {
  Batch& batch = *batches_[next_];
  block = std::max<size_t>(block, 1);
  Release(batch);
  const std::string_view bytes =
      in.TakeBytesOut(std::max<size_t>(1, batch_bytes_ / block) * block, batch.taken);
  if (bytes.empty()) return 0;
  batch.view = bytes;
  batch.plain = false;
  batch.block = block;
  batch.stream = false;
  Hand(batch, first_block);
  return int64_t((bytes.size() + block - 1) / block);
}

int64_t RecordBatches::SubmitStream(RecordReader& in, size_t block) {
  Batch& batch = *batches_[next_];
  Release(batch);
  const std::string_view bytes = in.TakeBytesOut(batch_bytes_, batch.taken);
  if (bytes.empty()) return 0;
  batch.view = bytes;
  batch.last = in.Peek(1).empty();
  batch.plain = false;
  batch.block = std::max<size_t>(block, 1);
  batch.stream = true;
  Hand(batch, 0);
  return int64_t((bytes.size() + batch.block - 1) / batch.block);
}

// Empties a batch for refilling; memory a huge record made it take is
// given back, so that a run stays small whatever its records.
void RecordBatches::Release(Batch& batch) const {
  batch.bytes.clear();
  batch.view = {};
  batch.ends.clear();
  if (batch.bytes.capacity() > kKeptBytes * batch_bytes_) std::string().swap(batch.bytes);
  if (batch.taken.capacity() > kKeptBytes * batch_bytes_) std::vector<char>().swap(batch.taken);
  if (batch.ends.capacity() > kKeptBytes * batch_bytes_ / sizeof(size_t))
    std::vector<size_t>().swap(batch.ends);
}

void RecordBatches::Hand(Batch& batch, int64_t first) {
  batch.first_record = first;
  batch.done = batch.written = batch.wrote = false;
  batch.write_status = FileStatus{};
  next_ = (next_ + 1) % batches_.size();
  pending_.push_back(&batch);
  std::unique_lock lock(mutex_);
  unwritten_.push_back(&batch);
  if (started_ == 0) {  // not a thread could be started: the batch is done here
    lock.unlock();
    Run(*workers_.front(), batch);
    lock.lock();
    batch.done = true;
    WriteFinished(lock);
    return;
  }
  queue_.push_back(&batch);
  lock.unlock();
  work_ready_.notify_one();
}

FileStatus RecordBatches::TakeOldest(std::span<int64_t> counters) {
  Batch& batch = *pending_.front();
  {
    std::unique_lock lock(mutex_);
    batch_done_.wait(lock, [&] { return batch.written; });
  }
  pending_.pop_front();
  bytes_taken_ += int64_t(batch.view.size());
  if (batch.failure) std::rethrow_exception(std::exchange(batch.failure, nullptr));
  if (frame_writes_) Write(batch);
  if (batch.wrote) bytes_written_ = batch.written_after;
  for (size_t i = 0; i < counters.size() && i < batch.counters.size(); ++i)
    counters[i] += batch.counters[i];
  return batch.status.ok() ? batch.write_status : batch.status;
}

void RecordBatches::WriteFinished(std::unique_lock<std::mutex>& lock) {
  if (writing_) return;  // that thread takes this batch along
  writing_ = true;
  bool any = false;
  while (!unwritten_.empty() && unwritten_.front()->done) {
    Batch& batch = *unwritten_.front();
    unwritten_.pop_front();
    // A failed step's batch is written up to its failure, as a run on one
    // thread would have written it, and nothing after it.
    const bool write = !frame_writes_ && !stop_ && !writes_stopped_ && !batch.failure;
    lock.unlock();
    if (write) Write(batch);
    lock.lock();
    if (batch.failure || !batch.status.ok() || !batch.write_status.ok()) writes_stopped_ = true;
    batch.written = any = true;
  }
  writing_ = false;
  if (any) batch_done_.notify_all();
}

void RecordBatches::Write(Batch& batch) {
  batch.write_status = FileStatus{};
  if (out_) {
    out_->WriteBytes(batch.out.held());
    batch.write_status = out_->status();
    batch.written_after = out_->bytes_written();
  }
  if (side_) {
    side_->WriteBytes(batch.side.held());
    if (batch.write_status.ok()) batch.write_status = side_->status();
  }
  batch.wrote = true;
}

void RecordBatches::Work(Worker& worker) {
  for (;;) {
    Batch* batch;
    {
      std::unique_lock lock(mutex_);
      work_ready_.wait(lock, [&] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      batch = queue_.front();
      queue_.pop_front();
    }
    Run(worker, *batch);
    std::unique_lock lock(mutex_);
    batch->done = true;
    if (stream_writer_) {
      lock.unlock();
      stream_done_.notify_one();
    } else {
      WriteFinished(lock);
    }
  }
}

void RecordBatches::WriteStream() {
  std::unique_lock lock(mutex_);
  for (;;) {
    stream_done_.wait(lock,
                      [&] { return stop_ || (!unwritten_.empty() && unwritten_.front()->done); });
    if (stop_) return;
    WriteFinished(lock);
  }
}

void RecordBatches::Run(Worker& worker, Batch& batch) {
  RunContext& run = *worker.context;
  batch.out.Clear(kKeptBytes * batch_bytes_);
  batch.side.Clear(kKeptBytes * batch_bytes_);
  batch.status = FileStatus{};
  // Room for about what the batch's records make, got at once rather than
  // by doubling, which copied the buffer over and over on its first use.
  // Without the memory the writer fails, and the batch with its first step.
  if (!batch.stream) batch.out.Reserve(batch.view.size() + batch.view.size() / 4);
  run.out_ = &batch.out;
  run.side_ = &batch.side;
  std::fill(run.counters_.begin(), run.counters_.end(), 0);
  run.record_number_ = batch.first_record;
  // Whether the run goes on after a step that gave `st`. The writers'
  // statuses are looked at where they are: a status holds a path, and
  // copying two for every record cost more than some steps do.
  const auto settled = [&](FileStatus&& st) {
    ++run.record_number_;
    if (st.ok() && batch.out.status().ok() && batch.side.status().ok()) return true;
    batch.status = !st.ok()                   ? std::move(st)
                   : !batch.out.status().ok() ? batch.out.status()
                                              : batch.side.status();
    return false;
  };
  const auto each = [&](std::string_view record) { return settled(worker.step(record, run)); };
  if (batch.stream) {
    RunStream(worker, batch);
    batch.counters = run.counters_;
    return;
  }
  try {
    const char* data = batch.view.data();
    const size_t size = batch.view.size();
    if (batch.block > 0) {
      for (size_t start = 0; start < size; start += batch.block) {
        const std::string_view block(data + start, std::min(batch.block, size - start));
        size_t consumed = block.size();  // a step handed blocks this way uses them whole
        if (!settled(worker.block_step(block, consumed, run))) break;
      }
    } else if (batch.plain) {
      ForEachPlainRecord(batch.view, batch.line_end, each);
    } else {
      size_t start = 0;
      for (const size_t stop : batch.ends) {
        if (!each(std::string_view(data + start, stop - start))) break;
        start = stop;
      }
    }
  } catch (const std::bad_alloc&) {
    batch.status = FileFailure(ENOMEM, FileCall::kWrite, "");
  } catch (...) {
    batch.failure = std::current_exception();
  }
  batch.counters = run.counters_;
}

// The blocks of a streamed run, cut as the frame cuts them when it reads
// the list itself: a block is `block` bytes, shorter only at the list's
// end, and the next one starts at the first byte its step did not use.
// The bytes are the ones carried from the batches before, then the
// batch's: a block that reaches into the carried ones is put together
// apart, the others are taken where the batch has them, and only what is
// left at the end is carried on.
void RecordBatches::RunStream(Worker& worker, Batch& batch) {
  RunContext& run = *worker.context;
  std::string& carried = worker.carried;
  std::string& joined = worker.joined;
  const std::string_view view = batch.view;
  const size_t total = carried.size() + view.size();
  try {
    size_t at = 0;  // in the carried bytes and then the batch's
    while (at < total && (batch.last || total - at >= batch.block)) {
      const size_t size = std::min(batch.block, total - at);
      std::string_view block;
      if (at < carried.size()) {
        const size_t from_carried = std::min(size, carried.size() - at);
        joined.assign(carried, at, from_carried);
        joined.append(view.data(), size - from_carried);
        block = joined;
      } else {
        block = view.substr(at - carried.size(), size);
      }
      size_t consumed = block.size();
      run.record_number_ = ++stream_blocks_;
      FileStatus st = worker.block_step(block, consumed, run);
      if (st.ok()) st = batch.out.status();
      at += std::clamp<size_t>(consumed, 1, block.size());
      if (!st.ok()) {
        batch.status = st;
        break;
      }
    }
    if (at < carried.size()) {
      joined.assign(carried, at);
      joined.append(view);
      carried.swap(joined);
    } else {
      carried.assign(view.substr(at - carried.size()));
    }
  } catch (const std::bad_alloc&) {
    batch.status = FileFailure(ENOMEM, FileCall::kWrite, "");
  } catch (...) {
    batch.failure = std::current_exception();
  }
}

}  // namespace tabrook
