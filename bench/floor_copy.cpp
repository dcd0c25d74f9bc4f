// The floor of a run that replaces a list: what the run writes, copied as
// plainly as the system allows. Each SOURCE is read (from the page cache,
// as the run reads its list) and written in blocks of 1 MiB to a new file
// beside its TARGET, which is flushed to disk, closed and renamed over
// TARGET; then the directory is flushed. Renaming over the old list frees
// its blocks, as every run that replaces a list must. The disk is set
// writing as the copy goes on, as a run does.
//
//   tabrook_bench_floor SOURCE TARGET [SOURCE TARGET...]

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "flushed_copy.h"

namespace {

constexpr const char* kProgram = "tabrook_bench_floor";

int Fail(const std::string& what) {
  return bench::Fail(kProgram, what);
}

int CopyToStdout(const std::string& source, std::vector<char>& buffer) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(source);
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0) return Fail(source);
    if (got == 0) break;
    if (!bench::WriteAll(1, buffer.data(), size_t(got))) return Fail("standard output");
  }
  ::close(in);
  return 0;
}

int Copy(const std::string& source, const std::string& target, std::vector<char>& buffer) {
  const std::string work = target + ".floor~";
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(source);
  const int out = ::open(work.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) return Fail(work);
  // The disk starts writing every 8 MiB as the copy goes on, so the flush
  // at the end waits only for the last of it: the copy at its best.
  constexpr off_t kWriteBack = 8 << 20;
  off_t written = 0, started = 0;
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0) return Fail(source);
    if (got == 0) break;
    if (!bench::WriteAll(out, buffer.data(), size_t(got))) return Fail(work);
    written += got;
    if (written - started >= kWriteBack) {
      ::sync_file_range(out, started, written - started, SYNC_FILE_RANGE_WRITE);
      started = written;
    }
  }
  ::close(in);
  return bench::FinishCopy(kProgram, out, work, target);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char> buffer(1 << 20);
  if (argc == 3 && std::string(argv[1]) == "--to-stdout") return CopyToStdout(argv[2], buffer);
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr,
                 "usage: tabrook_bench_floor SOURCE TARGET [SOURCE TARGET...]\n"
                 "       tabrook_bench_floor --to-stdout SOURCE\n");
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2)
    if (const int rc = Copy(argv[i], argv[i + 1], buffer); rc != 0) return rc;
  return 0;
}
