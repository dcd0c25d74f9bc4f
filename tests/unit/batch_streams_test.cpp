// The list "-" of tabrook-run in-process, its standard input and output
// put on files: the result on standard output, the bad records in the file
// named by --bad, nothing written after a refusal, and no scratch file left.

#include "batch/batch_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "batch_fixture.h"
#include "platform/scratch_directory.h"

namespace tabrook {
namespace {

// Standard input read from a file and standard output written to another
// while the object lives.
class RedirectedStreams {
 public:
  RedirectedStreams(const std::string& input, const std::string& output)
      : RedirectedStreams(open(input.c_str(), O_RDONLY), output) {}
  // Standard input from the open descriptor `input`, which it takes.
  RedirectedStreams(int input, const std::string& output)
      : in_(dup(STDIN_FILENO)), out_(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    const int o = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(input, STDIN_FILENO);
    dup2(o, STDOUT_FILENO);
    close(input);
    close(o);
  }
  ~RedirectedStreams() {
    dup2(in_, STDIN_FILENO);
    dup2(out_, STDOUT_FILENO);
    close(in_);
    close(out_);
  }

 private:
  int in_, out_;
};

class BatchStreamsTest : public BatchTest {
 protected:
  // The command on "-" with `input` as standard input: the status, and
  // standard output in `output` (or on the device `sink`).
  int Piped(std::vector<std::string> args, const std::string& input, std::string& output,
            const std::string& sink = "") {
    TempDir::Write(batch / "in.txt", input);
    return RunOn(std::move(args), open((batch / "in.txt").c_str(), O_RDONLY), output, sink);
  }

  // Where standard input comes from: in.txt read from `offset` on, or a
  // pipe that `input` is written into.
  struct Source {
    bool pipe = false;
    size_t offset = 0;
  };
  int PipedFrom(std::vector<std::string> args, const std::string& input, Source from,
                std::string& output) {
    if (!from.pipe) {
      TempDir::Write(batch / "in.txt", input);
      const int fd = open((batch / "in.txt").c_str(), O_RDONLY);
      lseek(fd, off_t(from.offset), SEEK_SET);
      return RunOn(std::move(args), fd, output);
    }
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    // A run that stops reading closes the pipe: the writer then fails
    // rather than being killed.
    const auto old_handler = std::signal(SIGPIPE, SIG_IGN);
    std::thread writer([&input, fd = ends[1]] {
      for (size_t done = 0; done < input.size();) {
        const ssize_t wrote = write(fd, input.data() + done, input.size() - done);
        if (wrote <= 0) break;
        done += size_t(wrote);
      }
      close(fd);
    });
    const int status = RunOn(std::move(args), ends[0], output);
    writer.join();
    std::signal(SIGPIPE, old_handler);
    return status;
  }

  // The command on "-" with the open descriptor `input` (taken) as
  // standard input.
  int RunOn(std::vector<std::string> args, int input, std::string& output,
            const std::string& sink = "") {
    args.push_back("-");
    const BatchParse parse = ParseBatchArguments(args);
    EXPECT_EQ(parse.request, BatchRequest::kRun) << parse.error;
    StartDir = batch.dir();
    BatchView view;
    view.list = "-";
    BatchPresenter presenter(
        view, [this](std::string_view text) { told += text; }, [] { return false; });
    SetConsole(nullptr);
    int status = -1;
    {
      RedirectedStreams streams(input, sink.empty() ? batch / "out.txt" : sink);
      status = RunBatchCommand(parse.command, presenter);
    }
    SetConsole(&keys);
    output = sink.empty() ? TempDir::Read(batch / "out.txt") : "";
    return status;
  }
  std::string told;
};

TEST_F(BatchStreamsTest, TheScratchCopyOfStandardInputGoesWithIt) {
  TempDir::Write(batch / "in.txt", "a,b\r\nc\r\n");
  TempDir::Write(batch / "out.txt", "");
  std::string scratch;
  {
    RedirectedStreams streams(batch / "in.txt", batch / "out.txt");
    StreamList stream;
    const BatchError error = stream.Take(true);
    ASSERT_TRUE(error.ok()) << error.line;
    scratch = stream.path();
    EXPECT_EQ(TempDir::Read(scratch), "a,b\r\nc\r\n");
  }
  EXPECT_FALSE(std::filesystem::exists(DirectoryOf(scratch)));
}

TEST_F(BatchStreamsTest, APipeIsWidenedToHandOverTheListInLargerParts) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_LT(fcntl(ends[0], F_GETPIPE_SZ), 1 << 20);
  WidenPipe({ends[0], "pipe"});  // either end widens the one pipe
  EXPECT_EQ(fcntl(ends[1], F_GETPIPE_SZ), 1 << 20);
  close(ends[0]);
  close(ends[1]);
}

TEST_F(BatchStreamsTest, VerifyGivesTheListOnStandardOutputAndTheBadRecordsToTheirFile) {
  const std::string bad = batch / "kept.bad";
  TempDir::Write(bad, "11,earlier\r\n");
  std::string output;
  EXPECT_EQ(Piped({"verify", "--bad", bad}, "a,b\r\nc\r\nd,e\r\n", output), 0) << told;
  EXPECT_EQ(output, "a,b\r\nd,e\r\n");
  EXPECT_EQ(TempDir::Read(bad), "11,earlier\r\n11,c\r\n");
  EXPECT_EQ(told.substr(0, told.find(':', 13)), "tabrook-run: verify -");

  // --erase-bad starts the file afresh; a run that keeps no bad record
  // leaves none.
  EXPECT_EQ(Piped({"verify", "--bad", bad, "--erase-bad"}, "a,b\r\nd,e\r\n", output), 0);
  EXPECT_FALSE(std::filesystem::exists(bad));
}

TEST_F(BatchStreamsTest, AResultThatCannotBeWrittenLeavesTheBadRecordsFileAsItWas) {
  const std::string bad = batch / "kept.bad";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"verify", "--bad", bad},
        std::vector<std::string>{"verify", "--bad", bad, "--erase-bad"}}) {
    TempDir::Write(bad, "11,earlier\r\n");
    std::string output;
    told.clear();
    // A full disk, as a reader that went away, fails the write of the list.
    EXPECT_EQ(Piped(args, "a,b\r\nc\r\nd,e\r\n", output, "/dev/full"), 1) << told;
    EXPECT_NE(told.find("verify -: "), std::string::npos) << told;
    EXPECT_EQ(TempDir::Read(bad), "11,earlier\r\n") << args.back();
    EXPECT_EQ(FilesOf(batch.dir()),
              (Files{{"in.txt", "a,b\r\nc\r\nd,e\r\n"}, {"kept.bad", "11,earlier\r\n"}}));
  }
}

TEST_F(BatchStreamsTest, ARefusedOrDryRunWritesNothingToStandardOutput) {
  std::string output;
  TempDir::Write(batch / "ODD.FLR", SettingsBytes({"Strip Everything"}));
  EXPECT_EQ(Piped({"filter", "--settings", "ODD"}, "a,b\r\nc,d\r\n", output), 2);
  EXPECT_EQ(output, "");
  EXPECT_EQ(Piped({"header", "delete", "--dry-run"}, "a,b\r\nc,d\r\n", output), 0);
  EXPECT_EQ(output, "");
  EXPECT_EQ(Piped({"header", "delete"}, "a,b\r\nc,d\r\n", output), 0);
  EXPECT_EQ(output, "c,d\r\n");
}

// A list longer than the part of standard input taken before the run, so
// that the run reads on from standard input: records of the record rules'
// corners (a lone LF and a Ctrl-Z inside a record, quotes) all through it.
// Its first record is padded so that the byte before the taken part's end
// is `at_the_cut` ("\r": a CR-LF cut in two; "\n": a lone LF whose CR, the
// first byte read on, is data); none when empty.
std::string LongList(size_t bytes, std::string_view at_the_cut) {
  std::string list;
  for (int i = 0; list.size() < bytes; ++i) {
    list += "\"Lee, " + std::to_string(i) + "\",Port-land  ," + std::to_string(i % 7);
    if (i % 101 == 0) list += " a\nb";
    if (i % 103 == 0) list += " \x1A";
    if (i % 3 == 0) list += ",extra";
    list += "\r\n";
  }
  std::string header = "Name,Town,Note";
  if (!at_the_cut.empty()) {
    // The CR at list[end] lands on byte kHeadBytes - 1 of the whole.
    const size_t end = list.find("\r\n", StreamList::kHeadBytes - 200);
    header.append(StreamList::kHeadBytes - 3 - end - header.size(), 'q');
    if (at_the_cut == "\n") list.replace(end, 2, "\n\r\r\n");
  }
  return header + "\r\n" + list;
}

TEST_F(BatchStreamsTest, AListLongerThanTheTakenPartGivesWhatTheRunOnAFileGives) {
  const std::string bad = batch / "kept.bad";
  const std::vector<std::vector<std::string>> commands = {
      {"header", "create"},
      {"verify"},
      {"combine", "--constant", "1", "--mobile", "2"},
      {"to-fixed", "--autosize"},  // the whole list taken first
      {"header", "cut", "3000"}};
  // On the run's own thread, or shared out to workers (no smallest list).
  const int64_t one_thread = RunParallel().min_list_bytes, workers = 0;
  const std::vector<std::pair<std::string_view, int64_t>> cases = {
      {"", one_thread}, {"", workers}, {"\r", workers}, {"\n", one_thread}};
  for (const auto& [at_the_cut, min_list_bytes] : cases) {
    const std::string list = LongList(3 * StreamList::kHeadBytes / 2, at_the_cut);
    if (!at_the_cut.empty()) {
      ASSERT_EQ(list[StreamList::kHeadBytes - 1], at_the_cut[0]);
    }
    {
      RunParallel().min_list_bytes = min_list_bytes;
      for (std::vector<std::string> args : commands) {
        TempDir::Write(screens / "names.txt", list);
        std::remove((screens / "names.bad").c_str());
        const BatchResult on_file = Batch(screens, args);
        ASSERT_EQ(on_file.status, 0) << args[0] << ": " << on_file.output;
        if (args[0] == "verify") args.insert(args.end(), {"--bad", bad});
        std::string output;
        told.clear();
        std::remove(bad.c_str());
        ASSERT_EQ(Piped(args, list, output), 0) << told;
        ASSERT_EQ(output, TempDir::Read(screens / "names.txt")) << args[0] << " " << args[1];
        if (args[0] == "verify") {
          EXPECT_EQ(TempDir::Read(bad), TempDir::Read(screens / "names.bad"));
        }
        // The counters told are those of the whole list.
        const std::string counts = on_file.output.substr(on_file.output.find(": done: ") + 8);
        EXPECT_NE(told.find(counts), std::string::npos) << told << "\n" << on_file.output;
      }
    }
  }
  RunParallel() = {};
}

TEST_F(BatchStreamsTest, AListReadBeforeItsRunIsTakenOnlyInItsHeadFromARegularFile) {
  // Standard input is read from where it stands, not from the file's start.
  const std::string list = LongList(3 * StreamList::kHeadBytes / 2, "");
  const std::string skipped(5000, 'x');
  TempDir::Write(batch / "in.txt", skipped + list);
  TempDir::Write(batch / "out.txt", "");
  const int fd = open((batch / "in.txt").c_str(), O_RDONLY);
  lseek(fd, off_t(skipped.size()), SEEK_SET);
  RedirectedStreams streams(fd, batch / "out.txt");
  StreamList stream;
  const BatchError error = stream.Take(true);
  ASSERT_TRUE(error.ok()) << error.line;
  EXPECT_EQ(TempDir::Read(stream.path()), list.substr(0, StreamList::kHeadBytes));
  EXPECT_EQ(stream.list_bytes(), int64_t(list.size()));
}

TEST_F(BatchStreamsTest, ARegularFileReadInPlaceGivesWhatAPipeGives) {
  const std::string list = LongList(3 * StreamList::kHeadBytes / 2, "\r");
  const std::string skipped = LongList(StreamList::kHeadBytes / 2, "");
  const std::string size = std::to_string(list.size());
  const std::vector<std::vector<std::string>> commands = {
      {"to-fixed", "--autosize"},
      {"to-fixed", "--autosize", "--include-header"},
      {"header", "cut", std::to_string(list.size() - 1)}};  // beyond the taken part
  // A regular file from its start and from a place inside it, and a pipe.
  const std::vector<Source> sources = {{false, 0}, {false, skipped.size()}, {true, 0}};
  for (const std::vector<std::string>& args : commands) {
    TempDir::Write(screens / "names.txt", list);
    const BatchResult on_file = Batch(screens, args);
    ASSERT_EQ(on_file.status, 0) << args[0] << ": " << on_file.output;
    const std::string counts = on_file.output.substr(on_file.output.find(": done: ") + 8);
    for (const Source& from : sources) {
      std::string output;
      told.clear();
      const std::string input = from.offset ? skipped + list : list;
      ASSERT_EQ(PipedFrom(args, input, from, output), 0) << told;
      // Compared without a printed diff, which a list this long would swamp.
      const std::string expected = TempDir::Read(screens / "names.txt");
      const auto apart =
          std::mismatch(output.begin(), output.end(), expected.begin(), expected.end());
      EXPECT_TRUE(output == expected)
          << args.back() << " from " << (from.pipe ? "a pipe" : "offset ") << from.offset << ": "
          << output.size() << " bytes against " << expected.size() << ", apart from byte "
          << (apart.first - output.begin());
      EXPECT_NE(told.find(counts), std::string::npos) << told << "\n" << on_file.output;
    }
  }
  // The cut that would leave nothing is told with the size of the list,
  // not of the part taken first nor of the whole file.
  for (const Source& from : sources) {
    std::string output;
    told.clear();
    const std::string input = from.offset ? skipped + list : list;
    EXPECT_EQ(PipedFrom({"header", "cut", size}, input, from, output), 2);
    EXPECT_NE(told.find(size + " bytes would leave nothing of - (" + size + " bytes)"),
              std::string::npos)
        << told;
    EXPECT_EQ(output, "");
  }
}

}  // namespace
}  // namespace tabrook
