/*
 * Checks how settings are saved to and loaded from small text files in the start directory, one
 * quoted value per line. A save asks for a name, refuses unfit ones, asks before overwriting, and
 * then writes; a load offers the matching files in a picker and fills the caller's values. Keys
 * are queued before each call, since the dialogs read them while they have control, and the
 * screens are examined afterwards from snapshots. The tests also check that a cancelled or failed
 * step leaves the values, the old file, the screen stack and the help tag as they were.
 */
#include "settings/settings_file.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "faulty_file_system.h"
#include "globals/globals.h"
#include "platform/console.h"
#include "screen/menu_table.h"
#include "screen/primitives.h"
#include "screen/windows.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"

namespace tabrook {
namespace {

const std::string kEnter(1, key::kEnter), kEsc(1, key::kEsc);
const std::string kDown = ExtendedKey(key::kDown);

class SettingsFileTest : public ScreenTest {
 protected:
  // StartDir leads saves and pickers into the temporary directory. HelpTag plays the calling
  // screen's tag, which the dialogs change and must put back.
  SettingsFileTest() {
    SetColourScheme(true);
    LoadMenuTable();
    StartDir = start.dir();
    HelpTag = "FILTER";
  }

  // The names in the start directory, hidden ones included.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(start.dir()))
      names.insert(entry.path().filename().string());
    return names;
  }
  // Whether any snapshot shows the text on the row.
  bool Shown(int row, const std::string& text) const {
    // Looks through all snapshots because a message or hint may be gone again by the time the call
    // returns.
    for (size_t i = 0; i < keys.snapshots.size(); ++i)
      if (keys.Row(i, row).find(text) != std::string::npos) return true;
    return false;
  }

  TempDir start;
  SnapshotConsole keys;
};

TEST(SettingsFileName, FitNames) {
  // Eight characters is the limit: ABCDEFGH fits and ABCDEFGHI does not. The last name holds bytes
  // above 0x7F, which must pass too.
  for (const char* name : {"A", "ABCDEFGH", "my-set_1", "~tilde", "x@y#z", "\x82t\x82"})
    EXPECT_EQ(IsBadFileName(name), 0) << name;
  for (const char* name : {"", "ABCDEFGHI", "A.B", "A B", "A\"B", "*", "a?", "a/b", "a\\b", "[a]",
                           "a:b", "a|b", "<a>", "a+b", "a=b", "a;b", "a,b"})
    EXPECT_EQ(IsBadFileName(name), -1) << name;
}

TEST(SettingsFileLines, ValueIsBetweenTheFirstAndLastQuote) {
  // Quotes inside a value are not escaped; only the outermost pair is taken off, so four quotes
  // give two. With a single quote there is no closing one, and the value runs to the end of the
  // line. A line without quotes is taken whole.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\"plain\"", "plain"},
      {"\"a, b, c\"", "a, b, c"},
      {"\"say \"hi\" twice\"", "say \"hi\" twice"},
      {"\"\"", ""},
      {"\"\"\"\"", "\"\""},
      {"\"open", "open"},
      {"no quotes", "no quotes"},
      {"  \"x\"  ", "x"},
  };
  for (const auto& [line, value] : cases) EXPECT_EQ(SettingsValue(line), value) << line;
  // Writing and reading back must return the same value, even one that is a lone quote: it is
  // written as three quotes and loses the outer two.
  for (const std::string value : {"", "a,b", "\"", "x \"y\" z", " 51/\x10  \x11\x12"})
    EXPECT_EQ(SettingsValue(SettingsLine(value)), value) << value;
}

TEST_F(SettingsFileTest, AnEightLetterNameIsTakenAndANinthCannotBeTyped) {
  // The ninth letter is dropped without a bell, so the name ends at H.
  keys.Type("ABCDEFGHI").Press(kEnter);
  std::string name;
  EXPECT_EQ(AskSettingsFileName(".FMT", "SAVE_SETTINGS", true, "OVERWRITE_SETTINGS", name), 0);
  EXPECT_EQ(name, "ABCDEFGH");
  EXPECT_EQ(keys.bells(), 0);
  ASSERT_FALSE(keys.snapshots.empty());
  // RowText reads the live screen, which the dialog has already left, so the first snapshot is
  // copied into video memory to be read from there.
  VideoMemory() = keys.snapshots[0];
  EXPECT_EQ(RowText(12, 28, 40), "Save to File:");
  EXPECT_NE(RowText(25).find("Enter File Name to Save Settings To"), std::string::npos);
  EXPECT_NE(RowText(1).find("SAVE_SETTINGS"), std::string::npos);
}

TEST_F(SettingsFileTest, UnfitNamesBuzzAndAreAskedAgainOnAnEmptyField) {
  PrintAt("operation screen", 5, 5, WindowText);
  const ScreenBuffer before = VideoMemory();
  keys.Press(kEnter);                // empty
  keys.Type("A.B").Press(kEnter);    // a dot: the extension is the operation's
  keys.Type("A\"B").Press(kEnter);   // a double quote
  keys.Type("GO OD").Press(kEnter);  // the blank cannot be typed at all
  std::string name;
  EXPECT_EQ(AskSettingsFileName(".FLR", "SAVE_SETTINGS", true, "OVERWRITE_SETTINGS", name), 0);
  EXPECT_EQ(name, "GOOD");
  // One bell each for the empty name, the dot and the quote. The blank in the last try is dropped
  // silently and leaves "GOOD".
  EXPECT_EQ(keys.bells(), 3);
  EXPECT_TRUE(VideoMemory() == before);
  EXPECT_EQ(ScreenStackDepth(), 0);
  EXPECT_EQ(HelpTag, "FILTER");
  // After a refusal the next try starts on an empty field.
  VideoMemory() = keys.snapshots[5];
  // Snapshots follow the keys: the first Enter has number 0, and A, dot, B and Enter have 1 to 4.
  // Number 5 is therefore the third try before its first letter.
  EXPECT_EQ(RowText(12, 41, 48), "________");
}

TEST_F(SettingsFileTest, EscCancelsAndLeavesTheScreenAsItWas) {
  PrintAt("operation screen", 5, 5, WindowText);
  const ScreenBuffer before = VideoMemory();
  keys.Type("ABC").Press(kEsc);
  // Starts filled, so that the check below shows that Esc empties the name and does not merely
  // leave it alone.
  std::string name = "old";
  EXPECT_EQ(AskSettingsFileName(".FMT", "SAVE_SETTINGS", true, "OVERWRITE_SETTINGS", name), -1);
  EXPECT_EQ(name, "");
  EXPECT_TRUE(VideoMemory() == before);
  EXPECT_EQ(ScreenStackDepth(), 0);
  EXPECT_EQ(HelpTag, "FILTER");
}

TEST_F(SettingsFileTest, AnExistingNameIsAskedAboutAndKeepAsksAgain) {
  TempDir::Write(start / "OLD.FMT", "\"x\"\r\n");
  // All three tries name the same existing file, and only the third is accepted. That no keys are
  // left over proves that the question came up each time.
  keys.Type("OLD").Press(kEnter).Press(kEnter);               // Keep
  keys.Type("OLD").Press(kEnter).Press(kEsc);                 // Esc in the menu keeps too
  keys.Type("OLD").Press(kEnter).Press(kDown).Press(kEnter);  // Overwrite
  std::string name;
  EXPECT_EQ(AskSettingsFileName(".FMT", "SAVE_SETTINGS", true, "OVERWRITE_SETTINGS", name), 0);
  EXPECT_EQ(name, "OLD");
  EXPECT_EQ(keys.KeysLeft(), 0u);
  EXPECT_TRUE(Shown(25, "Keep Old Settings File, and Pick Another Name"));
  EXPECT_EQ(ScreenStackDepth(), 0);

  // Without the question an existing name is taken at once.
  keys.Type("OLD").Press(kEnter);
  // The false turns the question off, so the single Enter after the name is enough.
  EXPECT_EQ(AskSettingsFileName(".FMT", "SAVE_ITEMS", false, "OVERWRITE_ITEMS", name), 0);
  EXPECT_EQ(name, "OLD");
}

TEST_F(SettingsFileTest, SavedValuesAreOneQuotedLineEachAndLoadBackWhole) {
  // The values cover what could break the line format: control characters, commas, quotes inside
  // the text, and nothing at all.
  const std::vector<std::string> values = {" 12/\x10\x11", "a,b, c", "say \"hi\"", ""};
  keys.Type("SET1").Press(kEnter);
  EXPECT_EQ(SaveSettings(".FMT", values), 0);
  EXPECT_EQ(TempDir::Read(start / "SET1.FMT"),
            "\" 12/\x10\x11\"\r\n\"a,b, c\"\r\n\"say \"hi\"\"\r\n\"\"\r\n");
  EXPECT_EQ(Names(), std::set<std::string>{"SET1.FMT"});
  EXPECT_TRUE(Shown(25, "Enter File Name to Save Settings To"));

  // Filled with "stale" so that a slot the load skips would show, above all the last one, whose
  // right value is empty.
  std::vector<std::string> loaded(4, "stale");
  keys.Press(kEnter);  // the only file in the picker
  EXPECT_EQ(LoadSettings(".FMT", loaded), 0);
  EXPECT_EQ(loaded, values);
  EXPECT_EQ(ScreenStackDepth(), 0);
  EXPECT_EQ(HelpTag, "FILTER");
}

TEST_F(SettingsFileTest, OverwriteReplacesTheWholeFile) {
  // Six old lines against two new ones: anything left of the old file would show at its end.
  TempDir::Write(start / "OLD.FMT", "\"1\"\r\n\"2\"\r\n\"3\"\r\n\"4\"\r\n\"5\"\r\n\"6\"\r\n");
  keys.Type("OLD").Press(kEnter).Press("O");  // the first letter chooses Overwrite
  const std::array<std::string, 2> values = {"new", "values"};
  EXPECT_EQ(SaveSettings(".FMT", values), 0);
  EXPECT_EQ(TempDir::Read(start / "OLD.FMT"), "\"new\"\r\n\"values\"\r\n");
}

TEST_F(SettingsFileTest, AnyCaseOfTheExtensionIsTheSameSettingsFile) {
  TempDir::Write(start / "old.fmt", "\"lower\"\r\n");
  TempDir::Write(start / "Other.Fmt", "\"mixed\"\r\n");
  TempDir::Write(start / "list.txt", "\"not settings\"\r\n");

  // Saving under the same base name overwrites that file, asked first.
  keys.Type("old").Press(kEnter).Press("O");
  const std::vector<std::string> values = {"saved"};
  EXPECT_EQ(SaveSettings(".FMT", values), 0);
  EXPECT_EQ(TempDir::Read(start / "old.fmt"), "\"saved\"\r\n");
  // A base name differing in case is another file, saved as ".FMT".
  keys.Type("OLD").Press(kEnter);
  EXPECT_EQ(SaveSettings(".FMT", values), 0);
  EXPECT_EQ(Names(), (std::set<std::string>{"OLD.FMT", "Other.Fmt", "list.txt", "old.fmt"}));

  // The picker offers every case; Down Down picks Other.Fmt (names sorted
  // without regard to case: old.fmt, OLD.FMT, Other.Fmt).
  std::vector<std::string> loaded(1);
  keys.Press(kDown).Press(kDown).Press(kEnter);
  EXPECT_EQ(LoadSettings(".FMT", loaded), 0);
  EXPECT_EQ(loaded[0], "mixed");
}

TEST_F(SettingsFileTest, MissingLinesLoadEmptyAndOtherLineEndsAreRead) {
  struct Case {
    std::string bytes;
    std::vector<std::string> values;
  };
  // CR LF, LF and CR alone each end a line. Lines beyond the number of values are ignored, and
  // missing ones give an empty value instead of leaving "stale". A last line without a line end
  // still counts, even with its closing quote missing. The byte 0x1A ends the text, so the third
  // value of the last case is empty.
  const std::vector<Case> cases = {
      {"\"a\"\r\n", {"a", "", ""}},
      {"", {"", "", ""}},
      {"\"a\"\n\"b\"\n\"c\"\n", {"a", "b", "c"}},
      {"\"a\"\r\"b\"\r", {"a", "b", ""}},
      {"\"a\"\r\n\"b\"\r\n\"c\"\r\n\"extra\"\r\n", {"a", "b", "c"}},
      {"\"a\"\r\nplain text\r\n\"c", {"a", "plain text", "c"}},
      {"\"a\"\r\n\"b\"\r\n\x1A\x1A", {"a", "b", ""}},
  };
  for (const Case& c : cases) {
    TempDir::Write(start / "S.FLP", c.bytes);
    std::vector<std::string> values(3, "stale");
    ASSERT_TRUE(ReadSettingsFile(start / "S.FLP", values).ok());
    EXPECT_EQ(values, c.values) << c.bytes;
  }

  // Through the picker as well.
  TempDir::Write(start / "S.FLP", "\"only\"\r\n");
  std::vector<std::string> values(2, "stale");
  keys.Press(kEnter);
  EXPECT_EQ(LoadSettings(".FLP", values), 0);
  EXPECT_EQ(values, (std::vector<std::string>{"only", ""}));
}

TEST_F(SettingsFileTest, NothingChosenOrAFailedReadLoadsNothing) {
  // Each failed load below must leave this value untouched, whether nothing was there to choose,
  // Esc was pressed or the read failed.
  std::vector<std::string> values = {"kept"};
  keys.Press(kEnter);  // an empty picker
  EXPECT_EQ(LoadSettings(".DIV", values), -1);
  EXPECT_EQ(values[0], "kept");

  TempDir::Write(start / "D.DIV", "\"new\"\r\n");
  keys.Press(kEsc);
  EXPECT_EQ(LoadSettings(".DIV", values), -1);
  EXPECT_EQ(values[0], "kept");

  // Nothing passes this object on: constructing it is what puts it in place of the real file
  // system.
  FaultyFileSystem files;
  files.FailFirst(FileCall::kRead, EIO);
  // Enter picks the file, and the blank answers the error message.
  keys.Press(kEnter).Press(" ");
  EXPECT_EQ(LoadSettings(".DIV", values), -1);
  EXPECT_EQ(values[0], "kept");
  EXPECT_TRUE(Shown(12, "Cannot read D.DIV: Input/output error"));
  EXPECT_EQ(ScreenStackDepth(), 0);
  EXPECT_EQ(HelpTag, "FILTER");
}

TEST_F(SettingsFileTest, AFailedSaveKeepsTheOldFileAndLeavesNothingBehind) {
  const std::string old = "\"old\"\r\n\"settings\"\r\n";
  const std::vector<std::string> values = {"new"};
  // These are the steps a save goes through, from making the new file to renaming it over the old
  // one. A failure at any of them must leave the old bytes in place.
  for (FileCall call : {FileCall::kCreate, FileCall::kWrite, FileCall::kSync, FileCall::kClose,
                        FileCall::kRename}) {
    SCOPED_TRACE(int(call));
    TempDir::Write(start / "OLD.FMT", old);
    // Made anew in each pass, so that one planned failure does not carry over into the next.
    FaultyFileSystem files;
    files.FailFirst(call, ENOSPC);
    EXPECT_FALSE(WriteSettingsFile(start / "OLD.FMT", values).ok());
    // Shows that the save failed at the step meant, not for some other reason.
    EXPECT_EQ(files.fired(), call);
    EXPECT_EQ(TempDir::Read(start / "OLD.FMT"), old);
    // The directory must hold the old file alone, with no work file beside it.
    EXPECT_EQ(Names(), std::set<std::string>{"OLD.FMT"});
  }

  // The user is told which file failed, and why.
  TempDir::Write(start / "OLD.FMT", old);
  FaultyFileSystem files;
  files.FailFirst(FileCall::kWrite, ENOSPC);
  // Name, then Overwrite by its first letter, then a key for the error message.
  keys.Type("OLD").Press(kEnter).Press("O").Press(" ");
  EXPECT_EQ(SaveSettings(".FMT", values), -1);
  EXPECT_TRUE(Shown(12, "Cannot write OLD.FMT: No space left on device"));
  EXPECT_EQ(TempDir::Read(start / "OLD.FMT"), old);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(SettingsFileTest, ASavedFileKeepsThePermissionsOfTheOldOne) {
  TempDir::Write(start / "P.FMT", "\"x\"\r\n");
  // A save renames a newly made file over the old one, so the mode 0600 survives only if it is
  // carried over to the new file.
  std::filesystem::permissions(start / "P.FMT", std::filesystem::perms(0600));
  const std::vector<std::string> values = {"y"};
  ASSERT_TRUE(WriteSettingsFile(start / "P.FMT", values).ok());
  EXPECT_EQ(std::filesystem::status(start / "P.FMT").permissions(), std::filesystem::perms(0600));
}

}  // namespace
}  // namespace tabrook
