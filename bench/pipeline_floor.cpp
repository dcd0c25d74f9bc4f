// The floor of a run's own way of moving bytes: what the run writes, copied
// as a run copies a list but doing no work on it. Workers (one for every
// processor the process may use, up to 16) each take the next 512 KiB of
// SOURCE not yet taken, read it with reads of their own of 64 KiB, copy it
// into a buffer of their own and, once every part before it is written,
// write it themselves to a new file beside TARGET, waiting for their turn
// as the runs' workers do (the same turns); another thread sets the disk
// writing every 8 MiB. Then the file is flushed, closed and renamed over
// TARGET, and the directory is flushed. Set beside the plain floor, it
// tells what the run's way costs on this machine from what the run's own
// work costs.
//
//   tabrook_bench_pipeline SOURCE TARGET [SOURCE TARGET...]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "flushed_copy.h"
#include "lists/in_order_turns.h"
#include "workers.h"

namespace {

constexpr size_t kPartBytes = 512 << 10;
constexpr size_t kReadBytes = 64 << 10;  // as a run's reader reads
constexpr long kWriteBack = 8 << 20;

class Pipeline {
 public:
  Pipeline(int in, int out, long size, int workers)
      : in_(in),
        out_(out),
        parts_((size + long(kPartBytes) - 1) / long(kPartBytes)),
        turns_(size_t(workers)) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this, i] { Work(size_t(i)); });
    threads_.emplace_back([this] { SetDiskWriting(); });
  }

  // Copies the source to its end; false on an error.
  bool Run() {
    for (size_t i = 0; i + 1 < threads_.size(); ++i) threads_[i].join();
    stop_ = true;
    threads_.back().join();
    return !failed_;
  }

 private:
  void Work(size_t me) {
    std::vector<char> in(kReadBytes), out(kPartBytes);
    for (;;) {
      const long part = next_++;
      if (part >= parts_) return;
      ssize_t got = 0;
      while (size_t(got) < kPartBytes) {
        const ssize_t piece =
            ::pread(in_, in.data(), std::min(kReadBytes, kPartBytes - size_t(got)),
                    part * long(kPartBytes) + got);
        if (piece < 0) failed_ = true;
        if (piece <= 0) break;
        std::memcpy(out.data() + got, in.data(), size_t(piece));
        got += piece;
      }
      turns_.Wait(me, size_t(part), [] { return false; });
      if (!failed_ && got > 0 && !bench::WriteAll(out_, out.data(), size_t(got))) failed_ = true;
      if (got > 0) written_bytes_ += got;
      turns_.Pass(size_t(part));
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
  const long parts_;
  std::vector<std::thread> threads_;
  tabrook::InOrderTurns turns_;  // the runs' own
  std::atomic<long> next_{0}, written_bytes_{0};
  std::atomic<bool> stop_{false}, failed_{false};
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
  struct stat info;
  if (::fstat(in, &info) != 0) return Fail(source);
  if (!Pipeline(in, out, long(info.st_size), bench::Workers()).Run()) return Fail(work);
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
