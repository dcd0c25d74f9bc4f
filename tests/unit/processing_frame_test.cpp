/*
 * Runs the frame that rewrites a list file by records or by blocks, and checks what is left on
 * disk and what the user saw after finished, aborted and failed runs. A test queues keys, gives a
 * RunPlan to RunProcessingFrame, then compares the list, its .bku backup and the directory, where
 * no .$$$ work file may remain. The usual plan writes capitals, so old and new content are easy to
 * tell apart. Keys are queued in the frame's order: first the answer about the backup, where it is
 * asked, then one key for the closing window.
 */
#include "lists/processing_frame.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "convert/search_replace_run.h"
#include "faulty_file_system.h"
#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/file_error.h"
#include "lists/header_record.h"
#include "lists/run_presenter.h"
#include "scratch_list.h"
#include "screen/menu_table.h"
#include "screen/primitives.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"
#include "verify/bad_records.h"
#include "verify/verify_run.h"

namespace tabrook {
namespace {

namespace fs = std::filesystem;

const std::string kEsc(1, key::kEsc), kEnter(1, key::kEnter);
const std::string kOld = "alpha\r\nbeta\r\ngamma";  // no CR-LF after the last line
const std::string kNew = "ALPHA\r\nBETA\r\nGAMMA\r\n";

class FrameTest : public ScreenTest {
 protected:
  FrameTest() {
    LoadMenuTable();
    RunKeyPolling() = {1, 0};  // a look at the keyboard before every record
  }
  // The polling setting outlives the fixture, so its default values are put back for the tests
  // that follow.
  ~FrameTest() override { RunKeyPolling() = {}; }

  std::string List() const { return dir.List(); }
  std::string Backup() const { return dir / "names.bku"; }
  std::string Work() const { return dir / "names.$$$"; }

  // A run that writes every record in capitals, counting records read.
  RunPlan UpperCase() {
    RunPlan plan;
    plan.window.top = 12;
    plan.window.left = 28;
    plan.window.bottom = 13;
    plan.window.right = 52;
    plan.window.title = "Working...";
    // The label fills columns 29 to 41 and the counter starts at 42 with a blank before the
    // number, which gives the text Records Read: 3 on the screen.
    plan.window.labels = {{12, 29, "Records Read:"}};
    const Counter read = plan.window.AddCounter(12, 42);
    // The step keeps the counter's handle by value but the fixture by pointer, so a plan from here
    // must not be run once its fixture is gone.
    plan.steps = RecordRun{.make_step = [this, read](StepFor) -> RecordStep {
      return [this, read](std::string_view record, RunContext& run) {
        ++records_seen;
        std::string up(record);
        // The cast keeps bytes above 127 from reaching toupper as negative numbers, for which its
        // behaviour is undefined.
        for (char& c : up) c = char(std::toupper((unsigned char)c));
        run.out().WriteRecord(up);
        run.counter(read) = run.record_number();
        return FileStatus{};
      };
    }};
    return plan;
  }

  // The names in the directory.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.dir()))
      names.insert(entry.path().filename().string());
    return names;
  }

  // Whether a snapshot shows this text on the message box's row.
  bool MessageShown(const std::string& text) const {
    for (size_t i = 0; i < snap.snapshots.size(); ++i)
      if (snap.Row(i, 12).find(text) != std::string::npos) return true;
    return false;
  }

  ScratchList dir;
  SnapshotConsole snap;
  int records_seen = 0;
};

TEST_F(FrameTest, ARunRewritesTheListAndShowsFinished) {
  SetColourScheme(true);
  TempDir::Write(List(), kOld);
  // The screen is kept to show at the end that the frame has taken away every window it put up.
  const ScreenBuffer before = VideoMemory();
  snap.Press("x");

  EXPECT_EQ(RunProcessingFrame(UpperCase()), RunOutcome::kFinished);

  EXPECT_EQ(TempDir::Read(List()), kNew);  // the last line now ends with CR-LF
  EXPECT_EQ(Names(), (std::set<std::string>{"names.txt"}));
  // The run waited for a key just once, at the closing window, so this one snapshot shows both
  // that window and the dimmed progress window with its last count.
  ASSERT_EQ(snap.snapshots.size(), 1u);
  EXPECT_EQ(snap.Row(0, 5, 36, 43), "FINISHED");
  EXPECT_EQ(snap.At(0, 5, 36).attr, FinishedColour);
  EXPECT_EQ(snap.At(0, 3, 29).ch, 0xDA);  // the border one cell outside rows 4-6, columns 30-49
  EXPECT_EQ(snap.At(0, 7, 50).ch, 0xD9);
  EXPECT_NE(snap.Row(0, 25).find("Press Any Key to Continue"), std::string::npos);
  EXPECT_EQ(snap.Row(0, 12, 29, 44), "Records Read: 3 ");  // the progress window behind
  EXPECT_EQ(snap.At(0, 12, 29).attr, DimText);
  EXPECT_EQ(snap.bells(), 2);  // the two tones
  EXPECT_EQ(snap.KeysLeft(), 0u);
  EXPECT_TRUE(VideoMemory() == before);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

// Saving makes the list as it was before the run the new backup, in place of an older one. Without
// a save, by the user's choice or because nothing was asked, an existing backup keeps its bytes.
TEST_F(FrameTest, TheKeepChoiceDecidesAboutTheBackup) {
  struct Case {
    const char* name;
    bool offer;
    std::string answer;  // keys for the KEEP_BKU menu
    bool had_backup;
    bool backup_is_old_list;
  };
  for (const Case& c : {Case{"save replaces an old backup", true, kEnter, true, true},
                        Case{"save makes a new backup", true, "S", false, true},
                        Case{"discard leaves the old backup", true, "D", true, false},
                        Case{"no question leaves it too", false, "", true, false}}) {
    SCOPED_TRACE(c.name);
    TempDir::Write(List(), kOld);
    // The cases share one directory, so the backup left by the case before has to go first.
    fs::remove(Backup());
    if (c.had_backup) TempDir::Write(Backup(), "older backup\r\n");
    OfferBackup = c.offer;
    HelpTag = "FILTER";
    if (!c.answer.empty()) snap.Press(c.answer);
    snap.Press("x");

    EXPECT_EQ(RunProcessingFrame(UpperCase()), RunOutcome::kFinished);

    EXPECT_EQ(TempDir::Read(List()), kNew);
    if (c.backup_is_old_list) {
      EXPECT_EQ(TempDir::Read(Backup()), kOld);
    } else if (c.had_backup) {
      EXPECT_EQ(TempDir::Read(Backup()), "older backup\r\n");
    }
    EXPECT_FALSE(fs::exists(Work()));
    EXPECT_EQ(HelpTag, "FILTER");  // the menu's tag does not stay
    EXPECT_EQ(snap.KeysLeft(), 0u);
  }
}

TEST_F(FrameTest, EscInTheKeepQuestionStartsNothing) {
  TempDir::Write(List(), kOld);
  OfferBackup = true;
  snap.Press(kEsc);
  // Leaving the question counts as an abort, but unlike Esc during a run it comes before any
  // record is read, and no window announces it.
  EXPECT_EQ(RunProcessingFrame(UpperCase()), RunOutcome::kAborted);
  EXPECT_EQ(records_seen, 0);
  EXPECT_EQ(snap.snapshots.size(), 1u);  // the menu only: no ABORTED window
  EXPECT_EQ(TempDir::Read(List()), kOld);
  EXPECT_EQ(Names(), (std::set<std::string>{"names.txt"}));
}

TEST_F(FrameTest, EscLeavesTheListAsItWas) {
  std::string list;
  for (int i = 1; i <= 10; ++i) list += "record " + std::to_string(i) + "\r\n";
  struct Case {
    const char* name;
    int polls;  // how many looks at the keyboard pass before Esc is there
    int records_done;
  };
  // With 3 polls passing first, Esc is seen at the fourth look, before record 4, so three records
  // have been written to the work file. In the first case TypeAhead puts Esc there before the run
  // starts, so none is. Either way the list and the older backup must keep their bytes.
  for (const Case& c : {Case{"before the first record", 0, 0}, Case{"during the run", 3, 3}}) {
    SCOPED_TRACE(c.name);
    TempDir::Write(List(), list);
    TempDir::Write(Backup(), "backup\r\n");
    records_seen = 0;
    snap.snapshots.clear();
    if (c.polls == 0)
      snap.TypeAhead(kEsc);
    else
      snap.PressAfterPolls(c.polls, kEsc);
    snap.Press("x");

    EXPECT_EQ(RunProcessingFrame(UpperCase()), RunOutcome::kAborted);

    EXPECT_EQ(records_seen, c.records_done);
    EXPECT_EQ(TempDir::Read(List()), list);
    EXPECT_EQ(TempDir::Read(Backup()), "backup\r\n");
    EXPECT_EQ(Names(), (std::set<std::string>{"names.txt", "names.bku"}));
    ASSERT_EQ(snap.snapshots.size(), 1u);
    EXPECT_EQ(snap.Row(0, 15, 36, 42), "ABORTED");
    EXPECT_EQ(snap.At(0, 13, 29).ch, 0xDA);  // rows 14-17, columns 30-49
    EXPECT_EQ(snap.At(0, 18, 50).ch, 0xD9);
    EXPECT_EQ(snap.KeysLeft(), 0u);
    EXPECT_EQ(ScreenStackDepth(), 0);
  }
}

TEST_F(FrameTest, OtherKeysDuringARunAreTakenWithoutEffect) {
  TempDir::Write(List(), kOld);
  // The q is there after one look and F1 comes right behind it. If the run left either of them
  // waiting, the FINISHED window would take it as its key and the x would remain, which the count
  // of keys left would show.
  snap.PressAfterPolls(1, "q").PressAfterPolls(0, ExtendedKey(key::kF1)).Press("x");
  EXPECT_EQ(RunProcessingFrame(UpperCase()), RunOutcome::kFinished);
  EXPECT_EQ(TempDir::Read(List()), kNew);
  EXPECT_EQ(snap.KeysLeft(), 0u);
}

// The run puts a new file in the list's place, so the mode of the old one has to be carried over.
// 0640 is set explicitly so that the result does not hang on the default mode of new files.
TEST_F(FrameTest, PermissionBitsSurviveARun) {
  TempDir::Write(List(), kOld);
  ::chmod(List().c_str(), 0640);
  OfferBackup = true;
  snap.Press(kEnter).Press("x");
  ASSERT_EQ(RunProcessingFrame(UpperCase()), RunOutcome::kFinished);
  EXPECT_EQ(fs::status(List()).permissions(), fs::perms(0640));
  EXPECT_EQ(fs::status(Backup()).permissions(), fs::perms(0640));
}

TEST_F(FrameTest, AHardLinkedListGetsNewContentAndTheOtherNameKeepsTheOld) {
  TempDir::Write(List(), kOld);
  // Both names lead to one file. Writing into that file would change the content under the other
  // name as well, so the new text has to arrive in a file of its own.
  fs::create_hard_link(List(), dir / "other.txt");
  OfferBackup = true;
  snap.Press(kEnter).Press("x");
  ASSERT_EQ(RunProcessingFrame(UpperCase()), RunOutcome::kFinished);
  EXPECT_EQ(TempDir::Read(List()), kNew);
  EXPECT_EQ(TempDir::Read(dir / "other.txt"), kOld);
  EXPECT_EQ(TempDir::Read(Backup()), kOld);

  // A backup that is itself a second name of the list (as a run stopped
  // right after placing the backup leaves it) keeps the old content.
  fs::remove(Backup());
  TempDir::Write(List(), "second\r\n");
  fs::create_hard_link(List(), Backup());
  snap.Press(kEnter).Press("x");
  ASSERT_EQ(RunProcessingFrame(UpperCase()), RunOutcome::kFinished);
  EXPECT_EQ(TempDir::Read(List()), "SECOND\r\n");
  EXPECT_EQ(TempDir::Read(Backup()), "second\r\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"names.txt", "names.bku", "other.txt"}));
}

TEST_F(FrameTest, ASymlinkedListStaysALinkAndItsTargetIsRewritten) {
  fs::create_directory(dir / "real");
  TempDir::Write(dir / "real/data.txt", kOld);
  fs::create_symlink("real/data.txt", List());
  OfferBackup = true;
  snap.Press(kEnter).Press("x");
  ASSERT_EQ(RunProcessingFrame(UpperCase()), RunOutcome::kFinished);
  // Putting the new file under the link's own name would turn the link into a plain file and leave
  // the target with old content. The link has to be followed before anything is replaced.
  EXPECT_TRUE(fs::is_symlink(List()));
  EXPECT_EQ(TempDir::Read(dir / "real/data.txt"), kNew);
  EXPECT_EQ(TempDir::Read(Backup()), kOld);  // beside the name the user chose
  // The work file would stand beside the target, in a directory that Names does not list, so it is
  // looked for separately.
  EXPECT_FALSE(fs::exists(dir / "real/data.$$$"));
  EXPECT_EQ(Names(), (std::set<std::string>{"names.txt", "names.bku", "real"}));
}

TEST_F(FrameTest, AListThatIsNoRegularFileIsRefused) {
  ASSERT_EQ(::mkfifo(List().c_str(), 0600), 0);  // reading it would hang the run
  snap.Press("x");
  EXPECT_EQ(RunProcessingFrame(UpperCase()), RunOutcome::kFailed);
  EXPECT_TRUE(MessageShown("names.txt is not a regular file"));
  EXPECT_EQ(Names(), (std::set<std::string>{"names.txt"}));
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(FrameTest, ABackupNameThatIsTheListItselfIsRefused) {
  TempDir::Write(Backup(), kOld);
  fs::create_symlink("names.bku", List());  // rewriting the list would rewrite the backup
  OfferBackup = true;
  snap.Press(kEnter).Press("x");
  // After a save names.bku would have to hold the old and the new content at once, so the run must
  // fail with the file untouched.
  EXPECT_EQ(RunProcessingFrame(UpperCase()), RunOutcome::kFailed);
  EXPECT_TRUE(MessageShown("names.bku is the list file itself"));
  EXPECT_EQ(TempDir::Read(Backup()), kOld);
  EXPECT_EQ(Names(), (std::set<std::string>{"names.txt", "names.bku"}));
}

TEST_F(FrameTest, ALeftoverWorkFileIsReplaced) {
  TempDir::Write(List(), kOld);
  // A file of the same name from an interrupted run must neither stop the next one nor leave any
  // of its text in the new list.
  TempDir::Write(Work(), "left over from an interrupted run\r\n");
  snap.Press("x");
  ASSERT_EQ(RunProcessingFrame(UpperCase()), RunOutcome::kFinished);
  EXPECT_EQ(TempDir::Read(List()), kNew);
  EXPECT_EQ(Names(), (std::set<std::string>{"names.txt"}));
}

TEST_F(FrameTest, TheErrorMessageNamesTheFileAndTheReason) {
  TempDir::Write(List(), kOld);
  FaultyFileSystem files;
  files.FailFirst(FileCall::kWrite, ENOSPC);
  snap.Press("x");
  EXPECT_EQ(RunProcessingFrame(UpperCase()), RunOutcome::kFailed);
  ASSERT_EQ(snap.snapshots.size(), 1u);
  const std::string text = "Cannot write names.$$$: No space left on device";
  // The column follows from the length of the text: 47 characters give 16.5, which goes to the
  // even 16, so the message ends at column 62.
  EXPECT_EQ(snap.Row(0, 12, CentredColumn(int(text.size())), 64).substr(0, text.size()), text);
  EXPECT_EQ(TempDir::Read(List()), kOld);
  EXPECT_EQ(Names(), (std::set<std::string>{"names.txt"}));
}

// Every file call of a run is made to fail in turn, until the run needs no
// more calls than were counted. Whatever fails, the list is complete (old or
// new), the backup is the old list exactly when the list is new, no work
// file is left and the user is told.
TEST_F(FrameTest, AFailureAtAnyFileCallLosesNothing) {
  struct Case {
    const char* name;
    bool save;
    bool had_backup;
    bool links_refused;
    int error;
  };
  for (const Case& c : {Case{"no backup asked", false, true, false, EIO},
                        Case{"save over an old backup", true, true, false, EIO},
                        Case{"save, disk full", true, true, false, ENOSPC},
                        Case{"save, first backup", true, false, false, EACCES},
                        Case{"save by copying", true, true, true, EFBIG}}) {
    // k is the number of the file call that is made to fail. It grows by one each round, and a
    // round in which nothing fired means that the run needed fewer than k calls, so each of them
    // has had its turn.
    long k = 1;
    for (;; ++k) {
      SCOPED_TRACE(std::string(c.name) + ", call " + std::to_string(k));
      // A round may leave a backup or a temporary name behind, so each one starts from an emptied
      // directory.
      for (const std::string& name : Names()) fs::remove_all(dir / name);
      TempDir::Write(List(), kOld);
      if (c.had_backup) TempDir::Write(Backup(), "older backup\r\n");
      OfferBackup = c.save;
      SnapshotConsole user;  // fresh answers for every run
      if (c.save) user.Press(kEnter);
      // A failure can bring up more than one window that waits for a key, so spare keys are
      // queued. Unused ones do no harm, since this test does not check how many are left.
      user.Press("x").Press("x").Press("x");

      FaultyFileSystem files;
      files.FailCall(k, c.error);
      // With links refused the backup has to be made by copying, which takes other file calls and
      // so gives other points of failure.
      if (c.links_refused) files.RefuseLinks(EXDEV);
      const RunOutcome outcome = RunProcessingFrame(UpperCase());
      const FileCall fired = files.fired();
      EXPECT_EQ(ScreenStackDepth(), 0);

      const std::string list = TempDir::Read(List());
      // A missing backup gets a text of its own, so that absent and present backups can be
      // compared in the same way.
      const std::string backup = fs::exists(Backup()) ? TempDir::Read(Backup()) : "(none)";
      const std::string old_backup = c.had_backup ? "older backup\r\n" : "(none)";
      ASSERT_NE(outcome, RunOutcome::kAborted);
      // The outcome decides which pair must be on disk, not the call that failed: the new list
      // with the backup that was asked for, or the old list with the old backup. Any mixture of
      // the two would mean lost data.
      if (outcome == RunOutcome::kFinished) {
        EXPECT_EQ(list, kNew);
        EXPECT_EQ(backup, c.save ? kOld : old_backup);
      } else {
        EXPECT_EQ(list, kOld);
        EXPECT_EQ(backup, old_backup);
      }
      EXPECT_FALSE(fs::exists(Work()));
      bool told = false;
      for (size_t i = 0; i < user.snapshots.size(); ++i)
        told = told || user.Row(i, 12).find("Cannot") != std::string::npos;
      // Only the owner is copied where allowed; failing that is no error.
      if (fired != FileCall::kNone && fired != FileCall::kSetOwner) {
        EXPECT_TRUE(told);
      }
      // A run may not report failure when no error was put in its way.
      if (outcome == RunOutcome::kFailed) {
        EXPECT_NE(fired, FileCall::kNone);
      }
      // A leftover temporary name only where the user was told of it.
      std::set<std::string> expected = {"names.txt"};
      if (backup != "(none)") expected.insert("names.bku");
      if (!told) {
        EXPECT_EQ(Names(), expected);
      }
      if (fired == FileCall::kNone) break;
    }
    // A run that made no calls through this layer would end the loop at k = 1, and the case would
    // pass without having tried a single failure.
    EXPECT_GT(k, 10) << c.name;  // the run made its calls through the file layer
  }
  // The consoles made inside the loop are gone by now, so the fixture's own becomes the current
  // one again.
  SetConsole(&snap);
}

TEST_F(FrameTest, AReadOnlyRunOpensNoWorkFileAndShowsNoFinished) {
  TempDir::Write(List(), kOld);
  RunPlan plan;
  plan.use = ReadOnly{};
  const Counter read = plan.window.AddCounter(10, 34);
  size_t longest = 0;
  plan.steps = RecordRun{.make_step = [&](StepFor) -> RecordStep {
    return [&](std::string_view record, RunContext& run) {
      EXPECT_FALSE(run.has_out());
      longest = std::max(longest, record.size());
      run.counter(read) = run.record_number();
      return FileStatus{};
    };
  }};
  FaultyFileSystem files;
  // No key is queued for this run, because a read-only run that finishes shows no window to close.
  // The longest record is 5 bytes, alpha or gamma, since records reach the step without their
  // CR-LF.
  EXPECT_EQ(RunProcessingFrame(plan), RunOutcome::kFinished);
  EXPECT_EQ(longest, 5u);
  EXPECT_TRUE(snap.snapshots.empty());
  EXPECT_EQ(TempDir::Read(List()), kOld);

  files.FailFirst(FileCall::kCreate, EIO);  // a work file would fail the run
  snap.TypeAhead(kEsc).Press("x");
  EXPECT_EQ(RunProcessingFrame(plan), RunOutcome::kAborted);
  EXPECT_EQ(files.fired(), FileCall::kNone);
  ASSERT_EQ(snap.snapshots.size(), 1u);
  EXPECT_EQ(snap.Row(0, 15, 36, 42), "ABORTED");
}

TEST_F(FrameTest, ABlockRunSeesEveryByteOnceAndCountsBytes) {
  // The 0x1A byte, the DOS end-of-file mark, stands early in the data and must be passed on like
  // any other byte.
  const std::string bytes = "AB\x1A\r\nBAxyzAB";  // not records: raw bytes
  TempDir::Write(List(), bytes);
  RunPlan plan;
  plan.window.labels = {{10, 28, "Bytes Converted:"}};
  int blocks = 0;
  const BlockStep swap = [&](std::string_view block, size_t& consumed, RunContext& run) {
    ++blocks;
    // The step takes 2 bytes of each block, so a third one must come again at the front of the
    // next block. That makes 6 blocks for the 12 bytes, and the last block holds just 2.
    consumed = std::min<size_t>(block.size(), 2);  // leave a byte for the next block
    for (char c : block.substr(0, consumed)) {
      const char swapped = c == 'A' ? 'B' : c == 'B' ? 'A' : c;
      run.out().WriteBytes(std::string_view(&swapped, 1));
    }
    return FileStatus{};
  };
  // The step never touches the position counter. The frame fills it with the number of bytes done,
  // which the window shows as 12 at the end.
  plan.steps = BlockRun{.make_step = [&](StepFor) { return swap; },
                        .block_bytes = 3,
                        .position = plan.window.AddCounter(10, 44)};
  snap.Press("x");
  ASSERT_EQ(RunProcessingFrame(plan), RunOutcome::kFinished);
  EXPECT_EQ(TempDir::Read(List()), "BA\x1A\r\nABxyzBA");
  EXPECT_EQ(blocks, 6);
  EXPECT_EQ(snap.Row(0, 10, 28, 46), "Bytes Converted: 12");
}

TEST_F(FrameTest, StartAndFinishStepsBelongToTheRun) {
  TempDir::Write(List(), kOld);
  RunPlan plan = UpperCase();
  // What the start step writes goes into the work file ahead of the first record, so it becomes
  // the first line of the new list.
  plan.start = [](RunContext& run) {
    run.out().WriteRecord("Field1");
    return FileStatus{};
  };
  snap.Press("x");
  ASSERT_EQ(RunProcessingFrame(plan), RunOutcome::kFinished);
  EXPECT_EQ(TempDir::Read(List()), "Field1\r\n" + kNew);

  // A side file of the operation that fails at the end stops the commit.
  TempDir::Write(List(), kOld);
  plan.finish = [](RunContext&) { return FileFailure(EIO, FileCall::kClose, BadFileName()); };
  snap.Press("x");
  EXPECT_EQ(RunProcessingFrame(plan), RunOutcome::kFailed);
  EXPECT_TRUE(MessageShown("Cannot close names.bad: Input/output error"));
  EXPECT_EQ(TempDir::Read(List()), kOld);
  EXPECT_FALSE(fs::exists(Work()));
}

TEST_F(FrameTest, AKeepChoiceMadeByTheOperationIsNotAskedAgain) {
  TempDir::Write(List(), kOld);
  OfferBackup = true;
  RunPlan plan = UpperCase();
  // Saving backups is on offer, yet the choice passed to the frame settles the matter. A menu
  // would need a key of its own and would add a second snapshot.
  snap.Press("x");  // FINISHED only: no menu
  ASSERT_EQ(RunProcessingFrame(plan, Keep::kSave), RunOutcome::kFinished);
  EXPECT_EQ(TempDir::Read(Backup()), kOld);
  EXPECT_EQ(snap.snapshots.size(), 1u);
}

TEST_F(FrameTest, APlanWhoseWindowCounterFollowsItsNoticesIsRefused) {
  TempDir::Write(List(), kOld);
  RunPlan plan = UpperCase();
  // The # of a notice takes a counter numbered after those of the window, so the window's counters
  // must all be added before the first notice. The wrong order is reported by an exception before
  // any record is read or any file is made.
  plan.AddNotice("Records left: #");
  plan.window.AddCounter(12, 50);  // would count into the notice's counter
  EXPECT_THROW(RunProcessingFrame(plan, Keep::kNotAsked), std::logic_error);
  EXPECT_EQ(records_seen, 0);
  EXPECT_EQ(Names(), (std::set<std::string>{"names.txt"}));
}

// Counters of many digits, as a list of tens of millions of records gives,
// stay apart from the labels after them and inside the window's border.
TEST_F(FrameTest, CountersOfManyDigitsFitTheirWindows) {
  struct Case {
    const char* name;
    ProgressWindow window;
    std::vector<int64_t> counters;
    std::string row;  // the window's row from its left edge, blanks trimmed
  };
  // Long numbers use up the blanks around them first: with ten digits nothing is left between the
  // colon and the number. Three numbers of 19 digits need more than the whole row, so the text
  // starts at the left edge and is cut after 74 characters, inside the word Invalid.
  const Case cases[] = {
      {"replace, 8 digits",
       SearchReplacePlan(0, {}).window,
       {20000001, 9332738},
       " Records Read : 20000001 Records Changed : 9332738"},
      {"replace, 10 digits",
       SearchReplacePlan(0, {}).window,
       {2000000001, 1999999999},
       " Records Read :2000000001 Records Changed :1999999999"},
      {"verify, 9 digits",
       VerifyPlan(std::make_shared<BadRecords>()).window,
       {200000001, 199999990, 11},
       " Records Input: 200000001 Records Output: 199999990 Invalid Records: 11"},
      {"verify, small",
       VerifyPlan(std::make_shared<BadRecords>()).window,
       {7, 6, 1},
       " Records Input: 7        Records Output: 6        Invalid Records: 1"},
      {"header, 12 digits",
       HeaderRecordPlan(HeaderChange::kCreate, 3).window,
       {200000000001},
       "Records Read:200000000001"},
      {"no room at all: cut at the edge",
       VerifyPlan(std::make_shared<BadRecords>()).window,
       {INT64_MAX, INT64_MAX, INT64_MAX},
       "Records Input:9223372036854775807 Records Output:9223372036854775807 Inval"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir::Write(List(), kOld);
    // Just the window comes from the real plan. A small step sets the counters directly, so a list
    // of three records can show the figures of a huge one.
    RunPlan plan;
    plan.window = c.window;
    plan.steps = RecordRun{.make_step = [&c](StepFor) -> RecordStep {
      return [&c](std::string_view record, RunContext& run) {
        for (size_t i = 0; i < c.counters.size(); ++i)
          run.counter(ProgressWindow::counter(i)) = c.counters[i];
        run.out().WriteRecord(record);
        return FileStatus{};
      };
    }};
    SnapshotConsole user;
    user.Press("x");
    ASSERT_EQ(RunProcessingFrame(plan, Keep::kNotAsked), RunOutcome::kFinished);
    ASSERT_EQ(user.snapshots.size(), 1u);  // FINISHED, the progress window behind it
    const ProgressWindow& w = c.window;
    const int row = w.counters.front().row;
    std::string shown = user.Row(0, row, w.left, w.right);
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown, c.row);
    // The double border beside the row is whole.
    EXPECT_EQ(user.At(0, row, w.right + 1).ch, 0xBA);
    EXPECT_EQ(user.At(0, row, w.left - 1).ch, 0xBA);
  }
}

TEST(FileErrorTextTest, TheLineFitsTheMessageBox) {
  const std::string text =
      FileErrorText(FileFailure(ENOSPC, FileCall::kWrite, "/d/customers_of_2024.$$$"));
  // A long name is cut to the shape of 8 and 3 characters: the first four of customers_of_2024, a
  // tilde, its last three, and then the extension.
  EXPECT_EQ(text, "Cannot write cust~024.$$$: No space left on device");
  EXPECT_LE(text.size(), kMessageWidth);
  // A path that ends in a slash must still give the directory's name and not an empty one.
  EXPECT_EQ(FileErrorText(FileFailure(EIO, FileCall::kSyncDir, "/data/lists/")),
            "Cannot save directory lists: Input/output error");
}

}  // namespace
}  // namespace tabrook
