// Every operation of tabrook-run against the same operation through the
// scripted screens, on the same list with the same settings files: the
// directories must come out byte for byte the same (the list, its backup,
// the bad-records and header files).

#include <functional>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "lists/header_record.h"
#include "verify/verify_run.h"

namespace tabrook {
namespace {

struct SameRun {
  const char* name;
  std::string list;
  Files others;  // settings files and others of the directory before the run
  std::vector<std::string> args;
  std::function<void(SnapshotConsole&)> keys;  // the user's keys in the screens
  std::function<void()> screen;                // the screen the keys drive
  bool offer_backup = false;                   // /K for the screens
  bool save_header = false;                    // /D for the screens
};

class BatchScreensTest : public BatchTest {
 protected:
  void Check(const SameRun& run) {
    SCOPED_TRACE(run.name);
    WriteFiles(screens.dir(), run.others);
    WriteFiles(batch.dir(), run.others);
    TempDir::Write(screens / "names.txt", run.list);
    TempDir::Write(batch / "names.txt", run.list);
    const Files before = FilesOf(batch.dir());

    UseForScreens(screens);
    OfferBackup = run.offer_backup;
    SaveHeaderPortion = run.save_header;
    SetConsole(&keys);
    run.keys(keys);
    run.screen();
    EXPECT_EQ(keys.KeysLeft(), 0u);
    OfferBackup = SaveHeaderPortion = false;

    const BatchResult result = Batch(batch, run.args);
    EXPECT_EQ(result.status, 0) << result.output;
    const Files after = FilesOf(batch.dir());
    EXPECT_NE(after, before);  // the run did change something
    EXPECT_TRUE(after == FilesOf(screens.dir()));
    for (const auto& [name, bytes] : FilesOf(screens.dir()))
      EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name;
    std::filesystem::remove_all(screens.dir());
    std::filesystem::remove_all(batch.dir());
    std::filesystem::create_directories(screens.dir());
    std::filesystem::create_directories(batch.dir());
  }
};

TEST_F(BatchScreensTest, HeaderRecordsAndIrregularHeaders) {
  const std::string list = SampleList();
  const std::vector<SameRun> runs = {
      {"header create",
       list,
       {},
       {"header", "create"},
       [](SnapshotConsole& k) { k.Type("c").Press(kEnter); },
       [] { AnalyseHeader(); }},
      {"header create, backup over an old one",
       list,
       {{"names.bku", "old backup\r\n"}},
       {"header", "create", "--backup"},
       [](SnapshotConsole& k) { k.Type("c").Type("s").Press(kEnter); },
       [] { AnalyseHeader(); },
       true},
      {"header delete",
       list,
       {},
       {"header", "delete"},
       [](SnapshotConsole& k) { k.Type("d").Press(kEnter); },
       [] { AnalyseHeader(); }},
      {"header cut, saved over an older header file",
       "IRREGULAR HEADER " + list,
       {{"names.hdr", "an older and longer header file\r\n"}},
       {"header", "cut", "17", "--save-header"},
       [](SnapshotConsole& k) {
         for (int i = 0; i < 17; ++i) k.Press(kRight);
         k.Press(kEnter).Press(kEnter);  // split, then FINISHED
       },
       [] { DefineHeader(); },
       false,
       true},
  };
  for (const SameRun& run : runs) Check(run);
}

TEST_F(BatchScreensTest, Verify) {
  const std::string list = SampleList() + "only one field\r\n\"unbalanced,x,y,z\r\na,b,c,d,e\r\n" +
                           SampleList().substr(20);
  const Files old_bad = {{"names.bad", "10,an older bad record\r\n"}};
  const std::vector<SameRun> runs = {
      {"verify, no bad-records file yet",
       list,
       {},
       {"verify"},
       [](SnapshotConsole& k) { k.Press(kEnter); },
       [] { VerifyList(); }},
      {"verify, appended to the old one",
       list,
       old_bad,
       {"verify"},
       [](SnapshotConsole& k) { k.Press(kEnter).Press(kEnter); },
       [] { VerifyList(); }},
      {"verify, the old one erased, with a backup",
       list,
       old_bad,
       {"verify", "--erase-bad", "--backup"},
       [](SnapshotConsole& k) { k.Type("o").Type("s").Press(kEnter); },
       [] { VerifyList(); },
       true},
  };
  for (const SameRun& run : runs) Check(run);
}

}  // namespace
}  // namespace tabrook
