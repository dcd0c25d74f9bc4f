// The list "-" of tabrook-run in-process, its standard input and output
// put on files: the result on standard output, the bad records in the file
// named by --bad, nothing written after a refusal, and no scratch file left.

#include "batch/batch_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch_fixture.h"

namespace tabrook {
namespace {

// Standard input read from a file and standard output written to another
// while the object lives.
class RedirectedStreams {
 public:
  RedirectedStreams(const std::string& input, const std::string& output)
      : in_(dup(STDIN_FILENO)), out_(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    const int i = open(input.c_str(), O_RDONLY);
    const int o = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(i, STDIN_FILENO);
    dup2(o, STDOUT_FILENO);
    close(i);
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
    args.push_back("-");
    TempDir::Write(batch / "in.txt", input);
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
      RedirectedStreams streams(batch / "in.txt", sink.empty() ? batch / "out.txt" : sink);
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
    BatchError error;
    ASSERT_TRUE(stream.Take(error)) << error.line;
    scratch = stream.path();
    EXPECT_EQ(TempDir::Read(scratch), "a,b\r\nc\r\n");
  }
  EXPECT_FALSE(std::filesystem::exists(DirectoryOf(scratch)));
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

}  // namespace
}  // namespace tabrook
