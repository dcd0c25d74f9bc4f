// A list over 4 GiB, processed completely: a verification (every record
// read, checked and written) and a literal translation (every byte), run
// through the processing frame on the scripted console. Reads the counters
// off the closing screen and checks them, and the list, against what was
// written. A benchmark, not a test: it needs some 9 GB of disk and minutes.
//
//   tabrook_bench_huge DIR [GiB]     the list is DIR/names.txt (default 4.5 GiB)
//
// Prints the counters shown, the seconds of each run and "correct" or what
// was wrong; ends with 1 when something was.

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "convert/literal_run.h"
#include "globals/globals.h"
#include "scratch_list.h"
#include "screen/menu_table.h"
#include "snapshot_console.h"
#include "verify/verify_run.h"

namespace tabrook {
namespace {

using Clock = std::chrono::steady_clock;

// One block of records repeated: the list's content is known without
// keeping it. Every record has the three fields of the first.
const std::string kBlock = [] {
  std::string block;
  for (int i = 0; i < 1000; ++i)
    block += "\"Lee, Ann\",(206) 555-" + std::to_string(1000 + i) + ",12 Main St. Apt " +
             std::to_string(i) + "\r\n";
  return block;
}();
const std::string kHeader = "Name,Phone,Street\r\n";
constexpr int64_t kRecordsPerBlock = 1000;

// The number standing after the label on any row of the last snapshot that
// shows the label, or -1.
int64_t CounterAfter(const SnapshotConsole& screen, const std::string& label) {
  for (size_t i = screen.snapshots.size(); i-- > 0;) {
    for (int row = 1; row <= 25; ++row) {
      const std::string text = screen.Row(i, row);
      const size_t at = text.find(label);
      if (at == std::string::npos) continue;
      size_t p = at + label.size();
      while (p < text.size() && text[p] == ' ') ++p;
      if (p == text.size() || text[p] < '0' || text[p] > '9') return -1;
      return std::strtoll(text.c_str() + p, nullptr, 10);
    }
  }
  return -1;
}

// Streams the list and checks that it is the header and `blocks` blocks,
// every CR-LF replaced by `line_end`.
bool ListIs(const std::string& path, int64_t blocks, const std::string& line_end) {
  auto translated = [&](const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text.compare(i, 2, "\r\n") == 0) {
        out += line_end;
        ++i;
      } else {
        out += text[i];
      }
    }
    return out;
  };
  const std::string header = translated(kHeader), block = translated(kBlock);
  std::ifstream in(path, std::ios::binary);
  std::string got(header.size(), '\0');
  if (!in.read(got.data(), std::streamsize(got.size())) || got != header) return false;
  got.resize(block.size());
  for (int64_t b = 0; b < blocks; ++b)
    if (!in.read(got.data(), std::streamsize(got.size())) || got != block) return false;
  return in.peek() == std::char_traits<char>::eof();
}

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

}  // namespace
}  // namespace tabrook

int main(int argc, char** argv) {
  using namespace tabrook;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DIR [GiB]\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  if (!dir.ends_with('/')) dir += '/';
  const double gib = argc > 2 ? std::atof(argv[2]) : 4.5;
  const int64_t blocks = int64_t(gib * double(int64_t(1) << 30) / double(kBlock.size())) + 1;
  const std::string path = dir + "names.txt";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << kHeader;
    for (int64_t b = 0; b < blocks; ++b) out.write(kBlock.data(), std::streamsize(kBlock.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  const int64_t bytes = int64_t(kHeader.size()) + blocks * int64_t(kBlock.size());
  const int64_t records = 1 + blocks * kRecordsPerBlock;
  std::printf("list: %lld bytes, %lld records\n", (long long)bytes, (long long)records);

  LoadMenuTable();
  UseList(dir);
  StartDir = dir;
  bool correct = true;
  auto expect = [&](const char* what, int64_t shown, int64_t wanted) {
    std::printf("%s: %lld shown, %lld expected\n", what, (long long)shown, (long long)wanted);
    correct = correct && shown == wanted;
  };

  {
    SnapshotConsole screen;
    screen.Press("x");
    const Clock::time_point start = Clock::now();
    VerifyList();
    std::printf("verify: %.1f s\n", Seconds(start));
    expect("Records Input", CounterAfter(screen, "Records Input:"), records);
    expect("Records Output", CounterAfter(screen, "Records Output:"), records);
    expect("Invalid Records", CounterAfter(screen, "Invalid Records:"), 0);
    const bool same = ListIs(path, blocks, "\r\n");
    std::printf("list after verify: %s\n", same ? "as before" : "CHANGED");
    correct = correct && same;
  }
  {
    SnapshotConsole screen;
    screen.Press("x");
    const Clock::time_point start = Clock::now();
    RunLiteralTranslation({{"\r\n", "\n"}});
    std::printf("literal translation: %.1f s\n", Seconds(start));
    expect("Bytes Converted", CounterAfter(screen, "Bytes Converted:"), bytes);
    const bool translated = ListIs(path, blocks, "\n");
    std::printf("list after translation: %s\n", translated ? "every line end translated" : "WRONG");
    correct = correct && translated;
  }
  ::unlink(path.c_str());
  std::printf("%s\n", correct ? "correct" : "NOT CORRECT");
  return correct ? 0 : 1;
}
