// The floor of a run's own way of moving bytes: what the run writes, copied
// as a run copies a list but doing no work on it. One thread reads SOURCE
// into batches of 512 KiB; workers (one for every processor the process
// may use but one, up to 16, with as many batches on their way as a run
// has) each copy a batch into a buffer of their own; the worker that
// finishes the oldest batch not yet written writes it and every finished
// one after it, in order, to a new file beside TARGET, while another thread
// sets the disk writing every 8 MiB. Then the file is flushed, closed and
// renamed over TARGET, and the directory is flushed. Set beside the plain
// floor, it tells what the run's way costs on this machine from what the
// run's own work costs.
//
//   tabrook_bench_pipeline SOURCE TARGET [SOURCE TARGET...]
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "flushed_copy.h"

namespace {

constexpr size_t kBatchBytes = 512 << 10;
constexpr long kWriteBack = 8 << 20;

struct Batch {
  std::vector<char> in = std::vector<char>(kBatchBytes), out = std::vector<char>(kBatchBytes);
  size_t size = 0;
  bool done = false;
};

int Workers() {
  cpu_set_t set;
  int processors = 1;
  if (sched_getaffinity(0, sizeof set, &set) == 0) processors = CPU_COUNT(&set);
  return std::clamp(processors - 1, 1, 16);
}

class Pipeline {
 public:
  Pipeline(int in, int out, int workers)
      : in_(in), out_(out), batches_(size_t(workers + workers / 2 + std::min(workers, 4))) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
    threads_.emplace_back([this] { SetDiskWriting(); });
  }

  // Reads the source to its end through the batches; false on an error.
  bool Run() {
    size_t next = 0;
    for (;;) {
      Batch& batch = batches_[next];
      next = (next + 1) % batches_.size();
      {
        std::unique_lock lock(mutex_);
        written_.wait(lock, [&] {
          return std::find(unwritten_.begin(), unwritten_.end(), &batch) == unwritten_.end();
        });
        if (failed_) break;
      }
      const ssize_t got = ::read(in_, batch.in.data(), batch.in.size());
      std::lock_guard lock(mutex_);
      if (got <= 0) {
        failed_ = failed_ || got < 0;
        break;
      }
      batch.size = size_t(got);
      batch.done = false;
      unwritten_.push_back(&batch);
      queue_.push_back(&batch);
      ready_.notify_one();
    }
    std::unique_lock lock(mutex_);
    written_.wait(lock, [&] { return unwritten_.empty() || failed_; });
    stop_ = true;
    ready_.notify_all();
    lock.unlock();
    for (std::thread& thread : threads_) thread.join();
    return !failed_;
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ready_.wait(lock, [&] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;
      Batch& batch = *queue_.front();
      queue_.pop_front();
      lock.unlock();
      std::memcpy(batch.out.data(), batch.in.data(), batch.size);
      lock.lock();
      batch.done = true;
      if (writing_) continue;
      writing_ = true;
      while (!unwritten_.empty() && unwritten_.front()->done) {
        Batch& oldest = *unwritten_.front();
        lock.unlock();
        const bool ok = bench::WriteAll(out_, oldest.out.data(), oldest.size);
        written_bytes_ += long(oldest.size);
        lock.lock();
        failed_ = failed_ || !ok;
        unwritten_.pop_front();
        written_.notify_all();
      }
      writing_ = false;
    }
  }

  void SetDiskWriting() {
    long started = 0;
    while (!stop_) {
      const long written = written_bytes_;
      if (written - started >= kWriteBack) {
        ::sync_file_range(out_, 0, 0, SYNC_FILE_RANGE_WRITE);
        started = written;
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    }
  }

  const int in_, out_;
  std::vector<Batch> batches_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable ready_, written_;
  std::deque<Batch*> queue_, unwritten_;
  std::atomic<long> written_bytes_{0};
  std::atomic<bool> stop_{false};
  bool writing_ = false, failed_ = false;
};

constexpr const char* kProgram = "tabrook_bench_pipeline";

int Fail(const std::string& what) {
  return bench::Fail(kProgram, what);
}

int Copy(const std::string& source, const std::string& target) {
  const std::string work = target + ".pipeline~";
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(source);
  const int out = ::open(work.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) return Fail(work);
  if (!Pipeline(in, out, Workers()).Run()) return Fail(work);
  ::close(in);
  return bench::FinishCopy(kProgram, out, work, target);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: tabrook_bench_pipeline SOURCE TARGET [SOURCE TARGET...]\n");
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2)
    if (const int rc = Copy(argv[i], argv[i + 1]); rc != 0) return rc;
  return 0;
}
