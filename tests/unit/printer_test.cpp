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
  ~PrinterTest() override {
    setenv("PATH", saved_path_.c_str(), 1);
    unsetenv("TABROOK_PRINTER");
  }
  void Script(const std::string& name, const std::string& body) {
    const std::string path = dir / name;
    TempDir::Write(path, "#!/bin/sh\nPATH=/usr/bin:/bin\n" + body + "\n");
    chmod(path.c_str(), 0755);
  }

  TempDir dir;

 private:
  std::string saved_path_;
};

const std::string kJob = std::string("line one\r\n\x80\xFF\0 bytes\r\n\f", 22);

TEST_F(PrinterTest, PrinterFileTakesTheBytesAppendedAndCountsAsReady) {
  const std::string file = dir / "printed";
  setenv("TABROOK_PRINTER", file.c_str(), 1);
  EXPECT_TRUE(SpoolerReady());
  std::string error;
  ASSERT_TRUE(PrintBytes(kJob, error)) << error;
  ASSERT_TRUE(PrintBytes("more", error)) << error;
  EXPECT_EQ(TempDir::Read(file), kJob + "more");
}

TEST_F(PrinterTest, PrinterFileThatCannotBeOpenedIsReported) {
  setenv("TABROOK_PRINTER", (dir / "no/such/dir/file").c_str(), 1);
  std::string error;
  EXPECT_FALSE(PrintBytes(kJob, error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST_F(PrinterTest, SpoolerGetsTheBytesOnItsInput) {
  Script("lp", "cat > \"$0.job\"");
  std::string error;
  PrintJob job;
  ASSERT_TRUE(job.Open(error)) << error;
  EXPECT_TRUE(job.Write(kJob.substr(0, 5)));
  EXPECT_TRUE(job.Write(kJob.substr(5)));
  ASSERT_TRUE(job.Close(error)) << error;
  EXPECT_EQ(TempDir::Read(dir / "lp.job"), kJob);
}

TEST_F(PrinterTest, SpoolerFailuresAreReportedWithItsOwnWords) {
  std::string error;
  EXPECT_FALSE(PrintBytes(kJob, error));  // no lp on the path at all
  EXPECT_EQ(error, "the print spooler lp cannot be run");

  Script("lp", "cat > /dev/null; echo 'lp: Error - no default destination available.' >&2; exit 1");
  EXPECT_FALSE(PrintBytes(kJob, error));
  EXPECT_EQ(error, "lp: Error - no default destination available.");

  Script("lp", "cat > /dev/null; exit 3");
  EXPECT_FALSE(PrintBytes(kJob, error));
  EXPECT_EQ(error, "lp failed (exit status 3)");

  // A spooler that ends without reading: a write error, not a signal.
  Script("lp", "exit 0");
  PrintJob job;
  ASSERT_TRUE(job.Open(error));
  bool wrote = true;
  for (int i = 0; i < 200 && wrote; ++i) wrote = job.Write(std::string(65536, 'x'));
  EXPECT_FALSE(wrote);
  EXPECT_FALSE(job.Close(error));
  EXPECT_NE(error.find("lp"), std::string::npos) << error;
}

TEST_F(PrinterTest, ReadyWhenTheSpoolerHasADefaultDestination) {
  EXPECT_FALSE(SpoolerReady());  // no lpstat
  Script("lpstat", "echo 'system default destination: office'");
  EXPECT_TRUE(SpoolerReady());
  Script("lpstat", "echo 'no system default destination'");
  EXPECT_FALSE(SpoolerReady());
  Script("lpstat", "echo 'system default destination: office'; exit 1");
  EXPECT_FALSE(SpoolerReady());
}

}  // namespace
}  // namespace tabrook
