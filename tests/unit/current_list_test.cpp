/*
 * Checks how the names of a list's companion files come from the current list, how files are
 * deleted and probed for line ends, and how long names are shortened to a width. The companion
 * names take no arguments: they are built from the globals ListPath, ListName and ListExt, so the
 * fixture resets the globals before and after each test. The deleting and probing calls answer
 * through a bool out-parameter and report trouble separately in a FileStatus, and the tests check
 * both.
 */
#include "lists/current_list.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "globals/globals.h"
#include "lists/line_end.h"
#include "platform/text_locale.h"
#include "screen/file_names.h"
#include "temp_dir.h"

namespace tabrook {
namespace {

class CurrentListTest : public ::testing::Test {
 protected:
  CurrentListTest() { ResetGlobals(); }
  ~CurrentListTest() override { ResetGlobals(); }
};

TEST_F(CurrentListTest, TheFamilyFollowsTheCaseOfTheListsExtension) {
  struct Case {
    std::string ext, work, backup, bad, old_bad, header;
  };
  // Letters take their case position by position from the list's extension: in ".Txt" the T is
  // upper and the x and t lower, so ".BKU" becomes ".Bku". The work file's ".$$$" has no letters
  // to change.
  for (const Case& c : {Case{".txt", ".$$$", ".bku", ".bad", ".obd", ".hdr"},
                        Case{".TXT", ".$$$", ".BKU", ".BAD", ".OBD", ".HDR"},
                        Case{".Txt", ".$$$", ".Bku", ".Bad", ".Obd", ".Hdr"}}) {
    SCOPED_TRACE(c.ext);
    ListPath = "/data/my.dir/";  // a dot in the directory is no extension
    ListName = "my.list";        // and the base name may hold dots
    ListExt = c.ext;
    const std::string stem = "/data/my.dir/my.list";
    EXPECT_EQ(ListFileName(), stem + c.ext);
    EXPECT_EQ(WorkFileName(), stem + c.work);
    EXPECT_EQ(BackupFileName(), stem + c.backup);
    EXPECT_EQ(BadFileName(), stem + c.bad);
    EXPECT_EQ(OldBadFileName(), stem + c.old_bad);
    EXPECT_EQ(HeaderFileName(), stem + c.header);
    // The backup name has two sources, the globals and a full file name, and they must agree.
    EXPECT_EQ(BackupNameOf(ListFileName()), BackupFileName());
  }
}

TEST_F(CurrentListTest, BackupNameOfAnyFile) {
  EXPECT_EQ(BackupNameOf("/a.b/names.txt"), "/a.b/names.bku");
  EXPECT_EQ(BackupNameOf("/a.b/NAMES.TXT"), "/a.b/NAMES.BKU");
  EXPECT_EQ(BackupNameOf("/a.b/names"), "/a.b/names.BKU");  // no extension to follow
  EXPECT_EQ(WorkNameOf("/x/list.csv"), "/x/list.$$$");
  EXPECT_EQ(ExtensionLike(".BKU", ".tXT"), ".bKU");
  EXPECT_EQ(ExtensionLike(".BKU", ".t"), ".bku");  // past the model's end: its last letter
}

TEST_F(CurrentListTest, DeleteIfExistsTellsWhetherTheFileWasThere) {
  TempDir dir;
  TempDir::Write(dir / "a.txt", "x");
  bool deleted = false;
  FileStatus error = DeleteIfExists(dir / "a.txt", deleted);
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(std::filesystem::exists(dir / "a.txt"));
  // `deleted` is still true from the first call, so this one must clear it itself.
  error = DeleteIfExists(dir / "a.txt", deleted);
  EXPECT_FALSE(deleted);
  EXPECT_TRUE(error.ok());  // missing is no error

  // Plain remove() would also take away an empty directory; here it must be refused and named in
  // the error.
  std::filesystem::create_directory(dir / "sub.txt");
  error = DeleteIfExists(dir / "sub.txt", deleted);
  EXPECT_FALSE(deleted);
  EXPECT_EQ(error.error, EISDIR);
  EXPECT_EQ(error.path, dir / "sub.txt");
}

TEST_F(CurrentListTest, ProbeLineEndsLooksAtTheFirst64KiBOnly) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    bool found;
  };
  // Two bytes short of the probed stretch: with "\r\n" added, the LF is the last byte looked at,
  // and one more x pushes it just outside.
  const std::string pad(kLineEndProbeBytes - 2, 'x');
  for (const Case& c :
       {Case{"empty", "", false}, Case{"one record", "abc\r\n", true},
        Case{"CR alone", "abc\rdef", false}, Case{"LF alone", "abc\ndef", true},
        Case{"LF CR", "abc\n\rdef", true}, Case{"CR-LF ends at byte 65536", pad + "\r\n", true},
        Case{"a first line of 5000 bytes", std::string(5000, 'x') + "\n", true},
        Case{"LF is byte 65537", pad + "x\r\n", false}}) {
    SCOPED_TRACE(c.name);
    TempDir::Write(dir / "l.txt", c.bytes);
    // Starts as the wrong answer, so a call that leaves it unset fails the case.
    bool found = !c.found;
    const FileStatus error = ProbeLineEnds(dir / "l.txt", found);
    EXPECT_EQ(found, c.found);
    EXPECT_TRUE(error.ok());
  }
  bool found = true;
  const FileStatus error = ProbeLineEnds(dir / "missing.txt", found);
  EXPECT_FALSE(found);
  EXPECT_EQ(error.error, ENOENT);
}

TEST_F(CurrentListTest, ShortFileNameKeepsTheStartTheEndAndTheExtension) {
  // The extension and the "~" are taken off the width first, and the start gets the odd byte of
  // the rest. For "customers_jan.txt" at 12 that is 12 - 4 - 1 = 7: "cust" and "jan".
  const struct {
    std::string name;
    size_t width;
    std::string shown;
  } cases[] = {
      {"names.txt", 12, "names.txt"},
      {"customers_jan.txt", 12, "cust~jan.txt"},
      {"customers_feb.txt", 12, "cust~feb.txt"},
      {"customers_2024.$$$", 12, "cust~024.$$$"},
      {"averyveryverylongname", 12, "averyv~gname"},  // no extension
      {"ab.extensionistoolong", 12, "ab.ext~olong"},  // no room for it
      {"a_fifty_character_list_name_for_the_title_bar.txt", 31, "a_fifty_chara~the_title_bar.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortFileName(c.name, c.width), c.shown) << c.name;
    EXPECT_LE(ShortFileName(c.name, c.width).size(), c.width);
  }
}

TEST_F(CurrentListTest, AUtf8NameIsCutBeforeACharacterByBytesOrByCells) {
  // 東京都庁の住所録.txt: eight wide characters of three bytes, 16 cells.
  const std::string tokyo =
      "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE5\xBA\x81\xE3\x81\xAE"
      "\xE4\xBD\x8F\xE6\x89\x80\xE9\x8C\xB2.txt";
  const std::string cafe = "caf\xC3\xA9_de_la_gare.txt";  // café_de_la_gare.txt
  // short_name is measured in bytes, shown in cells. The Tokyo name has 7 units left beside "~"
  // and ".txt", 4 for the start and 3 for the end. Four bytes hold one three-byte character, but
  // four cells hold two wide ones.
  struct {
    bool utf8_locale;
    std::string name, short_name, shown;
  } cases[] = {
      // 12 bytes: whole characters only; 12 cells: as many as fit.
      {true, tokyo, "\xE6\x9D\xB1~\xE9\x8C\xB2.txt", "\xE6\x9D\xB1\xE4\xBA\xAC~\xE9\x8C\xB2.txt"},
      {true, cafe, "caf~are.txt", "caf\xC3\xA9~are.txt"},
      {true, "caf\xC3\xA9.txt", "caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},
      // Outside a UTF-8 locale names are bytes, as ever.
      {false, tokyo, "\xE6\x9D\xB1\xE4~\xE9\x8C\xB2.txt", "\xE6\x9D\xB1\xE4~\xE9\x8C\xB2.txt"},
  };
  for (const auto& c : cases) {
    SetLocaleIsUtf8(c.utf8_locale);
    EXPECT_EQ(ShortFileName(c.name, 12), c.short_name) << c.name;
    EXPECT_EQ(ShownFileName(c.name, 12), c.shown) << c.name;
  }
}

}  // namespace
}  // namespace tabrook
