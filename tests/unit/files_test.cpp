/*
 * Checks the file helpers against a real file system: existence tests, wildcard directory search,
 * printer readiness and the expansion of typed directories. The fixture gives a test its own
 * directory, whose path ends in a slash so that names can simply be appended. Names drains a
 * search that the caller has just started, turning the FindFirst and FindNext results into one
 * list to compare. ScopedEnv swaps environment variables and puts the old values back, so the
 * order of the tests does not matter.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/process.h"

namespace tabrook {
namespace {

namespace fs = std::filesystem;

// Each test works in a fresh temporary directory, removed afterwards.
class FilesTest : public ::testing::Test {
 protected:
  FilesTest() {
    std::string name = (fs::temp_directory_path() / "tabrook-files-XXXXXX").string();
    // mkdtemp overwrites the X's in place, which is why the name is a modifiable string and not a
    // constant. If it fails, dir_ is empty.
    dir_ = mkdtemp(name.data()) ? name + "/" : "";
  }
  ~FilesTest() override {
    std::error_code ignored;
    // The owner's rights are added back before the removal, and errors go into a code because a
    // destructor must not throw.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }
  std::string Path(const std::string& name) const { return dir_ + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of the
    // statement, so the file is complete when Write returns.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Root passes permission checks whatever the mode bits say, so the tests skip their
  // refused-access cases under it.
  static bool Root() { return geteuid() == 0; }

  std::string dir_;
};

TEST_F(FilesTest, FileExists) {
  Write("a.txt", "x");
  EXPECT_TRUE(FileExists(Path("a.txt")));
  EXPECT_FALSE(FileExists(Path("missing.txt")));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists(dir_));  // a directory is not a file
  // Opening a pipe for reading normally blocks until a writer comes, so the check has to answer
  // without such an open.
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  EXPECT_TRUE(FileExists(Path("pipe")));  // and the test does not hang on it
  if (!Root()) {
    chmod(Path("a.txt").c_str(), 0);
    EXPECT_FALSE(FileExists(Path("a.txt")));
  }
}

std::vector<std::string> Names(DirectorySearch& search, int result) {
  std::vector<std::string> names;
  // The caller passes in the FindFirst result, so the first name is taken before FindNext is
  // called. Any nonzero result ends the loop, and the check below tells a normal end from an
  // error.
  for (; result == 0; result = search.FindNext()) {
    names.push_back(search.FoundName() + (search.FoundIsDirectory() ? "/" : ""));
  }
  EXPECT_EQ(result, kNoMoreFiles);
  return names;
}

TEST_F(FilesTest, SearchMatchesMaskWhateverTheCase) {
  const std::string long_name = "a_very_long_list_name.txt";
  for (const char* name : {"names.txt", "NAMES2.TXT", "Mixed.Txt", "other.dat", ".hidden.txt",
                           "README", "txt", "a_very_long_list_name.txt", "b.txt.bak"})
    Write(name, "x");
  fs::create_directory(Path("sub.txt"));
  fs::create_directory(Path("Docs"));
  fs::create_symlink(Path("other.dat"), Path("link.txt"));
  fs::create_symlink(Path("gone"), Path("broken.txt"));

  DirectorySearch search;
  // The default order ignores case, and names.txt precedes NAMES2.TXT because '.' sorts before
  // '2'.
  EXPECT_EQ(
      Names(search, search.FindFirst(Path("*.TXT"), 0)),
      (std::vector<std::string>{long_name, "link.txt", "Mixed.Txt", "names.txt", "NAMES2.TXT"}));
  // The directory attribute adds directories to the files; it does not restrict the search to
  // them.
  EXPECT_EQ(Names(search, search.FindFirst(Path("*.txt"), search_attr::kDirectory)),
            (std::vector<std::string>{long_name, "link.txt", "Mixed.Txt", "names.txt", "NAMES2.TXT",
                                      "sub.txt/"}));
  EXPECT_EQ(Names(search, search.FindFirst(Path("?ames*"), 0)),
            (std::vector<std::string>{"names.txt", "NAMES2.TXT"}));
  // Thirteen entries exist; the hidden file and the broken link are left out, giving 11. README
  // and txt count although they have no dot.
  EXPECT_EQ(Names(search, search.FindFirst(Path("*.*"), search_attr::kDirectory)).size(), 11u);
  EXPECT_EQ(Names(search, search.FindFirst(Path("readme"), 0)), std::vector<std::string>{"README"});

  auto unsorted =
      Names(search, search.FindFirst(Path("*.TXT"), 0, DirectorySearch::Order::kDirectory));
  // Directory order is unspecified, so the names are sorted here by byte value, which puts
  // capitals first.
  std::sort(unsorted.begin(), unsorted.end());
  EXPECT_EQ(unsorted, (std::vector<std::string>{"Mixed.Txt", "NAMES2.TXT", long_name, "link.txt",
                                                "names.txt"}));
}

TEST_F(FilesTest, SearchResults) {
  DirectorySearch search;
  EXPECT_EQ(search.FindNext(), kNoMoreFiles);  // nothing started
  EXPECT_EQ(search.FoundName(), "");
  EXPECT_EQ(search.FindFirst("", 0), -1);
  EXPECT_EQ(search.FindFirst(Path("*.TXT"), 0), kNoMoreFiles);
  // A missing directory gives the system error, unlike an existing one without a match.
  EXPECT_EQ(search.FindFirst(Path("missing/*.TXT"), 0), ENOENT);
  Write("one.txt", "1");
  EXPECT_EQ(search.FindFirst(Path("*.TXT"), 0), 0);
  EXPECT_EQ(search.FoundName(), "one.txt");
  EXPECT_EQ(search.FindNext(), kNoMoreFiles);
  EXPECT_EQ(search.FindNext(), kNoMoreFiles);
  EXPECT_EQ(search.FoundName(), "");
}

TEST_F(FilesTest, DirectoriesAndTheCurrentOne) {
  const std::string before = WorkingDirectory();
  EXPECT_EQ(CurrentDir(), before);
  EXPECT_EQ(CurrentDir().back(), '/');
  Write("file", "x");
  fs::create_directory(Path("sub"));
  EXPECT_TRUE(DirExists(dir_));
  EXPECT_TRUE(DirExists(Path("sub")));
  EXPECT_TRUE(DirExists(Path("sub/")));
  EXPECT_FALSE(DirExists(Path("file")));
  EXPECT_FALSE(DirExists(Path("missing")));
  EXPECT_FALSE(DirExists(""));
  if (!Root()) {
    // Without the execute bit a directory cannot be searched.
    chmod(Path("sub").c_str(), 0600);  // readable but cannot be entered
    EXPECT_FALSE(DirExists(Path("sub")));
  }
  EXPECT_EQ(WorkingDirectory(), before);
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. had_
    // keeps an unset variable apart from an empty one.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST_F(FilesTest, PrinterReadiness) {
  // The inner scope must end before the printer variable is set again, so that the unset case is
  // tested on its own.
  ScopedEnv no_spooler("PATH", dir_.c_str());  // no lpstat to be found
  {
    ScopedEnv no_file("TABROOK_PRINTER", nullptr);
    EXPECT_TRUE(PrinterReady(0));
    EXPECT_TRUE(PrinterReady(4));
    EXPECT_FALSE(PrinterReady(1));
    EXPECT_FALSE(PrinterReady(3));
  }
  ScopedEnv file("TABROOK_PRINTER", Path("printed").c_str());
  EXPECT_TRUE(PrinterReady(1));
  EXPECT_TRUE(PrinterReady(2));
}

TEST(ExpandDirectoryTest, AbsoluteResultsEndingInSlash) {
  ScopedEnv home("HOME", "/home/Tester");
  struct Case {
    const char* typed;
    const char* base;
    const char* expected;
  };
  // Going up stops at the root: from /x/, "a/../../../.." drops a, then x, and then stays at "/".
  const Case cases[] = {
      {"Sub", "/data/lists/", "/data/lists/Sub/"},
      {"Sub/Deeper/", "/data/lists/", "/data/lists/Sub/Deeper/"},
      {"..", "/data/lists/", "/data/"},
      {"../Other", "/data/lists/", "/data/Other/"},
      {"./x/./y", "/data/", "/data/x/y/"},
      {"/Abs//Dir/", "/data/", "/Abs/Dir/"},
      {"/", "/data/", "/"},
      {"..", "/", "/"},
      {"a/../../../..", "/x/", "/"},
      {"~", "/data/", "/home/Tester/"},
      {"~/Lists", "/data/", "/home/Tester/Lists/"},
      {"Sub", "/data", "/data/Sub/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandDirectory(c.typed, c.base), c.expected) << c.typed << " from " << c.base;
  // An empty base stands for the working directory.
  EXPECT_EQ(ExpandDirectory("Sub", ""), WorkingDirectory() + "Sub/");
}

}  // namespace
}  // namespace tabrook
