/*
 * Checks that print jobs reach the file named by TABROOK_PRINTER or the lp command byte for byte,
 * and that failures come back as readable text. The lp and lpstat found here are shell scripts in
 * a temporary directory that is the whole search path, so a test that writes none runs as if no
 * spooler were installed. A job is opened, written and closed, and the spooler's own failure shows
 * in the result of Close.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "temp_dir.h"

namespace tabrook {
namespace {

// Each test runs with its own search path, so that the spooler commands it
// finds are the small scripts it writes there.
class PrinterTest : public ::testing::Test {
 protected:
  PrinterTest() {
    const char* path = std::getenv("PATH");
    saved_path_ = path ? path : "";
    setenv("PATH", dir.dir().c_str(), 1);
    unsetenv("TABROOK_PRINTER");
  }
  // The environment belongs to the whole process, so the search path is put back for the tests
  // that follow.
  ~PrinterTest() override {
    setenv("PATH", saved_path_.c_str(), 1);
    unsetenv("TABROOK_PRINTER");
  }
  void Script(const std::string& name, const std::string& body) {
    const std::string path = dir / name;
    // The script sets a path of its own, because the one it inherits holds only the temporary
    // directory, where cat would not be found.
    TempDir::Write(path, "#!/bin/sh\nPATH=/usr/bin:/bin\n" + body + "\n");
    chmod(path.c_str(), 0755);
  }

  TempDir dir;

 private:
  std::string saved_path_;
};

// The length is given because the text holds a zero byte, at which it would otherwise end: 10 + 3
// + 8 + 1 = 22.
const std::string kJob = std::string("line one\r\n\x80\xFF\0 bytes\r\n\f", 22);

TEST_F(PrinterTest, PrinterFileTakesTheBytesAppendedAndCountsAsReady) {
  const std::string file = dir / "printed";
  setenv("TABROOK_PRINTER", file.c_str(), 1);
  EXPECT_TRUE(SpoolerReady());
  Status st = PrintBytes(kJob);
  ASSERT_TRUE(st.ok()) << st.why;
  st = PrintBytes("more");
  ASSERT_TRUE(st.ok()) << st.why;
  EXPECT_EQ(TempDir::Read(file), kJob + "more");
}

TEST_F(PrinterTest, PrinterFileThatCannotBeOpenedIsReported) {
  setenv("TABROOK_PRINTER", (dir / "no/such/dir/file").c_str(), 1);
  const Status st = PrintBytes(kJob);
  EXPECT_FALSE(st.ok());
  EXPECT_NE(st.why.find("No such file"), std::string::npos) << st.why;
}

TEST_F(PrinterTest, SpoolerGetsTheBytesOnItsInput) {
  // $0 is the script's own path, so the job lands beside it as lp.job.
  Script("lp", "cat > \"$0.job\"");
  PrintJob job;
  Status st = job.Open();
  ASSERT_TRUE(st.ok()) << st.why;
  EXPECT_TRUE(job.Write(kJob.substr(0, 5)));
  EXPECT_TRUE(job.Write(kJob.substr(5)));
  st = job.Close();
  ASSERT_TRUE(st.ok()) << st.why;
  EXPECT_EQ(TempDir::Read(dir / "lp.job"), kJob);
}

TEST_F(PrinterTest, SpoolerFailuresAreReportedWithItsOwnWords) {
  Status st = PrintBytes(kJob);  // no lp on the path at all
  EXPECT_FALSE(st.ok());
  EXPECT_EQ(st.why, "the print spooler lp cannot be run");

  Script("lp", "cat > /dev/null; echo 'lp: Error - no default destination available.' >&2; exit 1");
  st = PrintBytes(kJob);
  EXPECT_FALSE(st.ok());
  EXPECT_EQ(st.why, "lp: Error - no default destination available.");

  Script("lp", "cat > /dev/null; exit 3");
  st = PrintBytes(kJob);
  EXPECT_FALSE(st.ok());
  EXPECT_EQ(st.why, "lp failed (exit status 3)");

  // A spooler that ends without reading: a write error, not a signal.
  Script("lp", "exit 0");
  PrintJob job;
  ASSERT_TRUE(job.Open().ok());
  bool wrote = true;
  // Early writes may still fit into the pipe before the script has ended, so up to 200 blocks,
  // about 13 MB, are tried until one fails.
  for (int i = 0; i < 200 && wrote; ++i) wrote = job.Write(std::string(65536, 'x'));
  EXPECT_FALSE(wrote);
  st = job.Close();
  EXPECT_FALSE(st.ok());
  EXPECT_NE(st.why.find("lp"), std::string::npos) << st.why;
}

TEST_F(PrinterTest, ReadyWhenTheSpoolerHasADefaultDestination) {
  EXPECT_FALSE(SpoolerReady());  // no lpstat
  Script("lpstat", "echo 'system default destination: office'");
  EXPECT_TRUE(SpoolerReady());
  // This answer contains most of the words of the good one and must still not count. Below, the
  // good words do not count either when the exit status is 1.
  Script("lpstat", "echo 'no system default destination'");
  EXPECT_FALSE(SpoolerReady());
  Script("lpstat", "echo 'system default destination: office'; exit 1");
  EXPECT_FALSE(SpoolerReady());
}

}  // namespace
}  // namespace tabrook
