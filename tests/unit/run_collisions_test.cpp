// Runs that meet something else: two runs of one family at once (lists that
// share a base name share the work file, the backup and the bad records), in
// two real processes, one held at a chosen point while the other runs; and
// another program that changes the list while a run reads it.

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "batch/batch_list.h"
#include "batch/batch_presenter.h"
#include "batch_fixture.h"
#include "faulty_file_system.h"
#include "lists/current_list.h"
#include "verify/verify_run.h"

namespace tabrook {
namespace {

// Where a held run waits for the test to let it go on.
enum class HoldPoint {
  kCreated,   // the work file was just made, and not locked yet
  kWriting,   // the work file is being written
  kReplaced,  // the list was just replaced; the run's last steps are to come
};

// The real file system, but the run stops once at the hold point: it tells
// the test through one pipe and waits for a byte on the other.
class HeldFileSystem : public FaultyFileSystem {
 public:
  HeldFileSystem(HoldPoint point, int ready, int go) : point_(point), ready_(ready), go_(go) {}

  FileStatus Create(const std::string& path, CreateMode mode, unsigned perms,
                    OpenFile& file) override {
    FileStatus st = FaultyFileSystem::Create(path, mode, perms, file);
    if (point_ == HoldPoint::kCreated && st.ok() && path.ends_with(kWorkExt)) Hold();
    return st;
  }
  FileStatus Write(const OpenFile& file, const char* data, size_t size, size_t& written) override {
    FileStatus st = FaultyFileSystem::Write(file, data, size, written);
    if (point_ == HoldPoint::kWriting && file.path.ends_with(kWorkExt)) Hold();
    return st;
  }
  FileStatus Rename(const std::string& from, const std::string& to) override {
    FileStatus st = FaultyFileSystem::Rename(from, to);
    if (point_ == HoldPoint::kReplaced && st.ok() && to.ends_with(".txt")) Hold();
    if (point_ == HoldPoint::kReplaced && st.ok() && to.ends_with(".csv")) Hold();
    return st;
  }

 private:
  void Hold() {
    if (held_) return;
    held_ = true;
    char c = 'h';
    if (::write(ready_, &c, 1) != 1) ::_exit(90);
    if (::read(go_, &c, 1) != 1) ::_exit(91);
  }

  HoldPoint point_;
  int ready_, go_;
  bool held_ = false;
};

// A run in a child process, held at its hold point until Release.
class HeldRun {
 public:
  // `run` gives the child's exit status; what it tells goes to `told`.
  HeldRun(HoldPoint point, const std::string& told, std::function<int(std::string&)> run) {
    int ready[2], go[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(go), 0);
    std::cout.flush();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(go[1]);
      int status;
      std::string text;
      {
        HeldFileSystem files(point, ready[1], go[0]);
        status = run(text);
      }
      TempDir::Write(told, text);
      ::_exit(status);
    }
    ::close(ready[1]);
    ::close(go[0]);
    go_ = go[1];
    char c = 0;
    held_ = ::read(ready[0], &c, 1) == 1;  // 0: the child ended without reaching the point
    ::close(ready[0]);
  }
  ~HeldRun() {
    if (pid_ > 0) Release();
  }

  bool held() const { return held_; }

  // Lets the run go on; its exit status (-1 when it did not exit).
  int Release() {
    char c = 'g';
    EXPECT_EQ(::write(go_, &c, 1), 1);
    ::close(go_);
    int status = 0;
    EXPECT_EQ(::waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  bool held_ = false;
};

class RunCollisionsTest : public BatchTest {
 protected:
  // tabrook-run with these arguments on the list (a path in `lists`), in
  // this process; what it writes goes to `told`.
  int Batch(std::vector<std::string> args, const std::string& list, std::string& told) {
    args.push_back(list);
    const BatchParse parse = ParseBatchArguments(args);
    EXPECT_EQ(parse.request, BatchRequest::kRun) << parse.error;
    StartDir = lists.dir();
    BatchView view;
    view.list = BaseNameOf(list);
    BatchPresenter presenter(
        view, [&told](std::string_view text) { told += text; },
        [] { return InterruptSignal() != 0; });
    SetConsole(nullptr);
    const int status = RunBatchCommand(parse.command, presenter);
    SetConsole(&keys);
    return status;
  }

  // Verify on the screens, on names.txt of `lists`; the message rows shown
  // go to `told`.
  int Screens(std::string& told) {
    UseForScreens(lists);
    SnapshotConsole user;
    if (Exists("names.bad")) user.Press(kEnter);  // Keep, at the ERASE_BAD question
    user.Press("x").Press("x").Press("x");
    VerifyList();
    for (size_t i = 0; i < user.snapshots.size(); ++i) told += user.Row(i, 12) + "\n";
    return 0;
  }

 public:
  std::string Path(const std::string& name) const { return lists / name; }
  std::string Read(const std::string& name) const { return TempDir::Read(Path(name)); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

  TempDir lists, logs;
};

// A list with two bad records among good ones, and what verify keeps of it.
const std::string kGood = "a,b\r\n1,2\r\n3,4\r\n";
const std::string kMixed = "a,b\r\n1,2\r\nbad\r\n3,4\r\n1,2,3\r\n";
const std::string kBadOfMixed = "11,bad\r\n11,1,2,3\r\n";

TEST_F(RunCollisionsTest, ASecondRunOfTheFamilyIsRefusedWhileTheFirstHoldsIt) {
  struct Case {
    const char* held;   // the list of the run that is held
    const char* other;  // the list of the run made meanwhile
    HoldPoint point;
  };
  for (const Case& c : {Case{"names.txt", "names.csv", HoldPoint::kWriting},
                        Case{"names.csv", "names.txt", HoldPoint::kWriting},
                        Case{"names.txt", "names.csv", HoldPoint::kReplaced},
                        Case{"names.csv", "names.txt", HoldPoint::kReplaced}}) {
    SCOPED_TRACE(std::string(c.held) + " held, " + c.other + " meanwhile, at point " +
                 std::to_string(int(c.point)));
    for (const auto& entry : std::filesystem::directory_iterator(lists.dir()))
      std::filesystem::remove(entry.path());
    TempDir::Write(Path(c.held), kMixed);
    TempDir::Write(Path(c.other), kMixed);
    TempDir::Write(Path("names.bku"), "the older backup\r\n");

    HeldRun first(c.point, logs / "first", [&](std::string& told) {
      return Batch({"verify", "--backup"}, Path(c.held), told);
    });
    ASSERT_TRUE(first.held());
    std::string told;
    const int second = Batch({"verify", "--backup"}, Path(c.other), told);
    EXPECT_EQ(second, batch_status::kFailed);
    EXPECT_NE(told.find("Another run works on " + Path("names") + ".*"), std::string::npos) << told;
    EXPECT_EQ(first.Release(), 0) << TempDir::Read(logs / "first");

    // The first run did its whole work; the second changed nothing.
    EXPECT_EQ(Read(c.held), kGood);
    EXPECT_EQ(Read("names.bku"), kMixed);
    EXPECT_EQ(Read("names.bad"), kBadOfMixed);
    EXPECT_EQ(Read(c.other), kMixed);
    EXPECT_FALSE(Exists("names.$$$"));
    EXPECT_FALSE(Exists("names.obd"));
  }
}

// The file system of a run made while another is held: right before it
// deletes what it took for a leftover work file, it lets the held run go on
// to its end, which finds the file locked and gives it up.
class ReleasingFileSystem : public FaultyFileSystem {
 public:
  explicit ReleasingFileSystem(std::function<void()> release) : release_(std::move(release)) {}
  FileStatus Unlink(const std::string& path) override {
    if (release_ && path.ends_with(kWorkExt)) std::exchange(release_, nullptr)();
    return FaultyFileSystem::Unlink(path);
  }

 private:
  std::function<void()> release_;
};

// A run that has made the work file but not locked it yet, and a second run
// of the family that comes then and takes the fresh file for a leftover:
// one of them goes through and the other is refused as one another run got
// ahead of, whichever order the rest of their steps come in; neither list
// is lost.
TEST_F(RunCollisionsTest, ARunMetBetweenMakingAndLockingTheWorkFile) {
  for (bool first_ends_first : {false, true}) {
    SCOPED_TRACE(first_ends_first ? "the held run ends while the other deletes"
                                  : "the other run ends first");
    for (const auto& entry : std::filesystem::directory_iterator(lists.dir()))
      std::filesystem::remove(entry.path());
    TempDir::Write(Path("names.txt"), kMixed);
    TempDir::Write(Path("names.csv"), kMixed);

    HeldRun first(HoldPoint::kCreated, logs / "first",
                  [&](std::string& told) { return Batch({"verify"}, Path("names.txt"), told); });
    ASSERT_TRUE(first.held());
    int first_status = -1;
    std::string told;
    int second;
    if (first_ends_first) {
      ReleasingFileSystem files([&] { first_status = first.Release(); });
      second = Batch({"verify"}, Path("names.csv"), told);
    } else {
      second = Batch({"verify"}, Path("names.csv"), told);
      first_status = first.Release();
    }
    EXPECT_EQ(second, 0) << told;
    EXPECT_EQ(first_status, batch_status::kFailed);
    const std::string first_told = TempDir::Read(logs / "first");
    EXPECT_NE(first_told.find("Another run works on " + Path("names") + ".*"), std::string::npos)
        << first_told;

    EXPECT_EQ(Read("names.csv"), kGood);
    EXPECT_EQ(Read("names.txt"), kMixed);
    EXPECT_EQ(Read("names.bad"), kBadOfMixed);
    EXPECT_FALSE(Exists("names.$$$"));
  }
}

TEST_F(RunCollisionsTest, TheScreensAndTabrookRunOnOneListExcludeEachOther) {
  for (bool screens_held : {true, false}) {
    SCOPED_TRACE(screens_held ? "the screens held" : "tabrook-run held");
    for (const auto& entry : std::filesystem::directory_iterator(lists.dir()))
      std::filesystem::remove(entry.path());
    TempDir::Write(Path("names.txt"), kMixed);

    HeldRun first(HoldPoint::kWriting, logs / "first", [&](std::string& told) {
      return screens_held ? Screens(told) : Batch({"verify"}, Path("names.txt"), told);
    });
    ASSERT_TRUE(first.held());
    std::string told;
    if (screens_held) {
      EXPECT_EQ(Batch({"verify"}, Path("names.txt"), told), batch_status::kFailed);
    } else {
      Screens(told);
    }
    EXPECT_NE(told.find("Another run works on "), std::string::npos) << told;
    EXPECT_EQ(first.Release(), 0);
    EXPECT_EQ(TempDir::Read(logs / "first").find("Another run"), std::string::npos);

    EXPECT_EQ(Read("names.txt"), kGood);
    EXPECT_EQ(Read("names.bad"), kBadOfMixed);
    EXPECT_FALSE(Exists("names.$$$"));
  }
}

TEST_F(RunCollisionsTest, AListChangedByAnotherProgramDuringARunIsNotReplaced) {
  for (bool screens : {false, true}) {
    SCOPED_TRACE(screens ? "the screens" : "tabrook-run");
    for (const auto& entry : std::filesystem::directory_iterator(lists.dir()))
      std::filesystem::remove(entry.path());
    TempDir::Write(Path("names.txt"), kMixed);
    TempDir::Write(Path("names.bad"), "10,older\r\n");

    HeldRun run(HoldPoint::kWriting, logs / "run", [&](std::string& told) {
      return screens ? Screens(told) : Batch({"verify"}, Path("names.txt"), told);
    });
    ASSERT_TRUE(run.held());
    {
      // Another program appends a record meanwhile.
      std::ofstream append(Path("names.txt"), std::ios::app | std::ios::binary);
      append << "5,6\r\n";
    }
    const int status = run.Release();
    const std::string told = TempDir::Read(logs / "run");
    EXPECT_NE(told.find("names.txt was changed meanwhile: not replaced"), std::string::npos)
        << told;
    if (!screens) {
      EXPECT_EQ(status, batch_status::kFailed);
    }
    EXPECT_EQ(Read("names.txt"), kMixed + "5,6\r\n");
    EXPECT_EQ(Read("names.bad"), "10,older\r\n");
    EXPECT_FALSE(Exists("names.$$$"));
    EXPECT_FALSE(Exists("names.obd"));
  }
}

// Lists that are one of their own family's files, and family files that are
// symbolic links: a run would write into the list itself, or through the
// link into whatever it names. Each is refused before anything is written.
TEST_F(RunCollisionsTest, ARunThatWouldWriteTheListOrThroughALinkIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* list;
    std::function<void(RunCollisionsTest&)> more;  // other files of the case
    const char* told;
  };
  const auto none = [](RunCollisionsTest&) {};
  const std::vector<Case> cases = {
      {"a list named like its bad records",
       {"verify"},
       "x.bad",
       none,
       "x.bad is the list file itself"},
      {"the same, upper case, erasing",
       {"verify", "--erase-bad"},
       "y.BAD",
       none,
       "y.BAD is the list file itself"},
      {"a list named like its header file",
       {"header", "cut", "12", "--save-header"},
       "h.hdr",
       none,
       "h.hdr is the list file itself"},
      {"a bad-records file that is a second name of the list",
       {"verify"},
       "k.txt",
       [](RunCollisionsTest& t) {
         std::filesystem::create_hard_link(t.Path("k.txt"), t.Path("k.bad"));
       },
       "k.bad is the list file itself"},
      {"a bad-records file that is a symbolic link",
       {"verify", "--erase-bad"},
       "b.txt",
       [](RunCollisionsTest& t) {
         TempDir::Write(t.logs / "target", "someone's file\r\n");
         std::filesystem::create_symlink(t.logs / "target", t.Path("b.bad"));
       },
       "b.bad is a symbolic link"},
      {"a header file that is a symbolic link",
       {"header", "cut", "12", "--save-header"},
       "c.txt",
       [](RunCollisionsTest& t) {
         TempDir::Write(t.logs / "target", "someone's file\r\n");
         std::filesystem::create_symlink(t.logs / "target", t.Path("c.hdr"));
       },
       "c.hdr is a symbolic link"},
  };
  for (bool screens : {false, true}) {
    for (const Case& c : cases) {
      if (screens && c.args[0] != "verify") continue;
      SCOPED_TRACE(std::string(c.name) + (screens ? ", on the screens" : ", by tabrook-run"));
      for (const auto& entry : std::filesystem::directory_iterator(lists.dir()))
        std::filesystem::remove(entry.path());
      TempDir::Write(Path(c.list), kMixed);
      c.more(*this);
      const Files before = FilesOf(lists.dir());
      std::string told;
      if (screens) {
        const std::string list = c.list;
        UseForScreens(lists);
        ListName = list.substr(0, list.find('.'));
        ListExt = list.substr(list.find('.'));
        SnapshotConsole user;
        // Keep or Overwrite, at the ERASE_BAD question
        if (std::filesystem::exists(BadFileName())) user.Press(c.args.size() > 1 ? "O" : kEnter);
        user.Press("x").Press("x");
        VerifyList();
        for (size_t i = 0; i < user.snapshots.size(); ++i) told += user.Row(i, 12) + "\n";
      } else {
        EXPECT_EQ(Batch(c.args, Path(c.list), told), batch_status::kFailed);
      }
      EXPECT_NE(told.find(c.told), std::string::npos) << told;
      EXPECT_EQ(FilesOf(lists.dir()), before);
      if (std::filesystem::exists(logs / "target")) {
        EXPECT_EQ(TempDir::Read(logs / "target"), "someone's file\r\n");
      }
    }
  }
}

}  // namespace
}  // namespace tabrook
