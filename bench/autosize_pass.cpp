// AutoSize's measuring pass against a parallel read of the same list. The
// pass is the one a run makes (the processing frame's ranges, every worker
// measuring the records of its own); the read is as many workers each
// taking the next 512 KiB of the list not yet taken and reading it with
// reads of their own of 64 KiB, doing nothing with it. The two alternate,
// PAIRS times, the list in the page cache as a run that has just been
// given it finds it, or with --from-disk emptied out of it before each
// side, so that both read the list from the disk; printed: each side's
// least and median seconds, and the least and median of the pairs' ratios
// (pass over read).
//
//   tabrook_bench_autosize [--from-disk] LIST PAIRS
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "convert/to_fixed_run.h"
#include "lists/delimited.h"
#include "lists/processing_frame.h"
#include "lists/record_reader.h"
#include "lists/run_presenter.h"
#include "workers.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kPartBytes = 512 << 10;
constexpr size_t kReadBytes = 64 << 10;  // as a run's reader reads

// Shows nothing and never stops the pass; a file error fails it.
class QuietPresenter : public tabrook::RunPresenter {
 public:
  void Begin(const tabrook::ProgressWindow&) override {}
  void Progress(const tabrook::ProgressWindow&, const tabrook::RunProgress&) override {}
  bool StopWanted() override { return false; }
  void Step() override {}
  void Settled() override {}
  void Finished() override {}
  void Notice(const std::string&) override {}
  void Aborted() override {}
  void FileError(const tabrook::FileStatus&) override {}
  void End() override {}
};

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// The pass over the list's records split into `fields` fields, the first
// record left out as a header (as `to-fixed --autosize` does); -1 if it
// failed.
double TimePass(const std::string& list, int fields) {
  QuietPresenter presenter;
  auto widths = std::make_shared<std::vector<int>>();
  const tabrook::RunInputs inputs{list, tabrook::DefaultBlockBytes()};
  const auto start = Clock::now();
  const tabrook::RunOutcome outcome =
      tabrook::RunProcessingFrame(tabrook::AutoSizePlan(true, fields, widths), inputs, presenter);
  const double took = Seconds(start);
  return outcome == tabrook::RunOutcome::kFinished ? took : -1;
}

// The parallel read; -1 if a read failed.
double TimeRead(const std::string& list) {
  const int in = ::open(list.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return -1;
  struct stat info;
  if (::fstat(in, &info) != 0) {
    ::close(in);
    return -1;
  }
  const long parts = (long(info.st_size) + long(kPartBytes) - 1) / long(kPartBytes);
  std::atomic<long> next{0};
  std::atomic<bool> failed{false};
  const auto start = Clock::now();
  std::vector<std::thread> workers;
  for (int i = 0; i < bench::Workers(); ++i)
    workers.emplace_back([&] {
      std::vector<char> part(kPartBytes);
      for (long p = next++; p < parts; p = next++)
        for (size_t got = 0; got < kPartBytes;) {
          const ssize_t piece =
              ::pread(in, part.data() + got, std::min(kReadBytes, kPartBytes - got),
                      p * long(kPartBytes) + long(got));
          if (piece < 0) failed = true;
          if (piece <= 0) break;
          got += size_t(piece);
        }
    });
  for (std::thread& worker : workers) worker.join();
  const double took = Seconds(start);
  ::close(in);
  return failed ? -1 : took;
}

// Takes the list's pages out of the page cache, written to the disk first
// if they were not yet (only clean pages can go), and says whether they
// are out: no more than one in a hundred left.
bool EmptiedFromCache(const std::string& list) {
  const int in = ::open(list.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat info;
  bool out = ::fstat(in, &info) == 0 && info.st_size > 0 && ::fdatasync(in) == 0 &&
             ::posix_fadvise(in, 0, 0, POSIX_FADV_DONTNEED) == 0;
  void* const mapped =
      out ? ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_SHARED, in, 0) : MAP_FAILED;
  if (mapped != MAP_FAILED) {
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((size_t(info.st_size) + page - 1) / page);
    size_t in_cache = 0;
    out = ::mincore(mapped, size_t(info.st_size), resident.data()) == 0;
    for (unsigned char flags : resident) in_cache += flags & 1;
    out = out && in_cache * 100 <= resident.size();
    ::munmap(mapped, size_t(info.st_size));
  } else {
    out = false;
  }
  ::close(in);
  return out;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Least(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

}  // namespace

int main(int argc, char** argv) {
  const bool from_disk = argc > 1 && std::string(argv[1]) == "--from-disk";
  const int given = argc - int(from_disk);
  const int pairs = given == 3 ? std::atoi(argv[argc - 1]) : 0;
  if (pairs < 1) {
    std::fprintf(stderr, "usage: tabrook_bench_autosize [--from-disk] LIST PAIRS\n");
    return 2;
  }
  const std::string list = argv[argc - 2];
  std::string first;
  if (!std::getline(std::ifstream(list), first)) {
    std::fprintf(stderr, "tabrook_bench_autosize: %s: cannot read its first record\n",
                 list.c_str());
    return 1;
  }
  if (!first.empty() && first.back() == '\r') first.pop_back();
  const int fields = tabrook::CountFields(first);
  const auto ready = [&] {
    if (!from_disk || EmptiedFromCache(list)) return true;
    std::fprintf(stderr, "tabrook_bench_autosize: %s: cannot take it out of the page cache\n",
                 list.c_str());
    return false;
  };
  const auto pass = [&] { return ready() ? TimePass(list, fields) : -2; };
  const auto read = [&] { return ready() ? TimeRead(list) : -2; };
  std::vector<double> passes, reads, ratios;
  for (int i = 0; i < pairs; ++i) {
    // Alternating which side goes first, as the benchmark's pairs do.
    const double a = i % 2 ? read() : pass();
    const double b = i % 2 ? pass() : read();
    const double pass_s = i % 2 ? b : a, read_s = i % 2 ? a : b;
    if (pass_s == -2 || read_s == -2) return 1;
    if (pass_s < 0 || read_s < 0) {
      std::fprintf(stderr, "tabrook_bench_autosize: %s: the %s failed\n", list.c_str(),
                   pass_s < 0 ? "pass" : "read");
      return 1;
    }
    passes.push_back(pass_s);
    reads.push_back(read_s);
    ratios.push_back(pass_s / read_s);
  }
  std::printf("pass %.4f %.4f read %.4f %.4f ratio %.3f %.3f\n", Least(passes), Median(passes),
              Least(reads), Median(reads), Least(ratios), Median(ratios));
  return 0;
}
