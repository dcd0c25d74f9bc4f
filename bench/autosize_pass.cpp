// AutoSize's measuring pass against a parallel read of the same list. The
// pass is the one a run makes (the processing frame's ranges, every worker
// measuring the records of its own); the read is as many workers each
// taking the next 512 KiB of the list not yet taken and reading it with
// reads of their own of 64 KiB, doing nothing with it. The two alternate,
// PAIRS times, the list in the page cache as a run that has just been
// given it finds it; printed: each side's least and median seconds, and
// the least and median of the pairs' ratios (pass over read).
//
//   tabrook_bench_autosize LIST PAIRS
#include <fcntl.h>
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
  const int pairs = argc == 3 ? std::atoi(argv[2]) : 0;
  if (pairs < 1) {
    std::fprintf(stderr, "usage: tabrook_bench_autosize LIST PAIRS\n");
    return 2;
  }
  const std::string list = argv[1];
  std::string first;
  if (!std::getline(std::ifstream(list), first)) {
    std::fprintf(stderr, "tabrook_bench_autosize: %s: cannot read its first record\n",
                 list.c_str());
    return 1;
  }
  if (!first.empty() && first.back() == '\r') first.pop_back();
  const int fields = tabrook::CountFields(first);
  std::vector<double> passes, reads, ratios;
  for (int i = 0; i < pairs; ++i) {
    // Alternating which side goes first, as the benchmark's pairs do.
    const double a = i % 2 ? TimeRead(list) : TimePass(list, fields);
    const double b = i % 2 ? TimePass(list, fields) : TimeRead(list);
    const double pass = i % 2 ? b : a, read = i % 2 ? a : b;
    if (pass < 0 || read < 0) {
      std::fprintf(stderr, "tabrook_bench_autosize: %s: the %s failed\n", list.c_str(),
                   pass < 0 ? "pass" : "read");
      return 1;
    }
    passes.push_back(pass);
    reads.push_back(read);
    ratios.push_back(pass / read);
  }
  std::printf("pass %.4f %.4f read %.4f %.4f ratio %.3f %.3f\n", Least(passes), Median(passes),
              Least(reads), Median(reads), Least(ratios), Median(ratios));
  return 0;
}
