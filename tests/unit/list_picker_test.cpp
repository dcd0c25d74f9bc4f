#include "lists/list_picker.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "control/program.h"
#include "globals/globals.h"
#include "help_file_bytes.h"
#include "lists/line_end.h"
#include "lists/processing_frame.h"
#include "lists/switch_list.h"
#include "platform/console.h"
#include "platform/text_locale.h"
#include "screen/help.h"
#include "screen/menu_table.h"
#include "screen/primitives.h"
#include "screen/windows.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"
#include "tools/help_file.h"

namespace tabrook {
namespace {

const std::string kEnter(1, key::kEnter), kEsc(1, key::kEsc);
const std::string kUp = ExtendedKey(key::kUp), kDown = ExtendedKey(key::kDown);

// Snapshots at every wait, and a shell that runs a test's hook.
class PickerConsole : public SnapshotConsole {
 public:
  void RunShell(const std::string& dir) override {
    SnapshotConsole::RunShell(dir);
    shell_dirs.push_back(dir);
    if (on_shell) on_shell();
  }
  std::function<void()> on_shell;
  std::vector<std::string> shell_dirs;
};

// Snapshot rows hold UTF-8 glyphs; a blank row tells nothing apart.
bool ShowsTopic(const PickerConsole& keys, size_t shot, const std::string& text) {
  return keys.Row(shot, 6, 8, 74).rfind(text, 0) == 0;
}

class PickerTest : public ScreenTest {
 protected:
  PickerTest() {
    SetColourScheme(true);
    LoadMenuTable();
    HelpPath = help / "TABROK.HLP";
    TempDir::Write(HelpPath, HelpFileOf({{"MAXIMUM_FILES", {"Too many files."}},
                                         {"CHOOSE_FILE", {"Choosing a file."}},
                                         {"BAD_STRUCT", {"This file has no CR-LF."}}}));
    directory = files.dir();
  }

  void Make(const std::string& name) { TempDir::Write(files / name, "x\r\n"); }
  void MakeNumbered(int count) {
    for (int i = 1; i <= count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%02d.TXT", i);
      Make(name);
    }
  }

  FileChoice Pick(bool allow_change) {
    return ChooseFile("FILES", "CHOOSE_FILE", "*.TXT", directory, allow_change);
  }

  // The name shown at entry i (1-based), without the blanks around it.
  std::string Entry(int i) const {
    const int row = 9 + (i - 1) % 13, col = 15 + 17 * ((i - 1) / 13);
    std::string text = RowText(row, col + 1, col + 12);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  int HighlightedEntry() const {
    for (int i = 1; i <= kPickerFiles; ++i) {
      const int row = 9 + (i - 1) % 13, col = 15 + 17 * ((i - 1) / 13);
      if (AttrAt(row, col) == HighlightColour && AttrAt(row, col + 13) == HighlightColour) return i;
    }
    return 0;
  }

  TempDir help, files;
  std::string directory;
  PickerConsole keys;
};

TEST_F(PickerTest, LayoutOfThePicker) {
  Make("b.txt");
  Make("A.TXT");
  keys.Press(kEsc);
  FileChoice c = Pick(false);
  ASSERT_EQ(keys.snapshots.size(), 1u);
  VideoMemory() = keys.snapshots[0];

  EXPECT_EQ(RowText(5, 38, 42), "FILES");
  EXPECT_EQ(AttrAt(5, 38), WindowText);
  EXPECT_EQ(CharAt(7, 12), 0xC3);
  EXPECT_EQ(CharAt(7, 13), 0xC4);
  EXPECT_EQ(CharAt(7, 67), 0xB4);
  std::string shown = " " + directory.substr(0, directory.size() - 1) + " ";
  EXPECT_EQ(RowText(7, CentredColumn(int(shown.size())), 66).substr(0, shown.size()), shown);
  // Border one cell outside the interior 4..21 x 13..66.
  EXPECT_EQ(CharAt(3, 12), 0xDA);
  EXPECT_EQ(CharAt(22, 67), 0xD9);

  EXPECT_EQ(RowText(9, 15, 28), " A.TXT        ");
  EXPECT_EQ(RowText(10, 15, 28), " b.txt        ");
  EXPECT_EQ(HighlightedEntry(), 1);
  EXPECT_EQ(AttrAt(10, 15), WindowText);
  EXPECT_NE(RowText(25).find("Move To File Using Cursor Keys and Press Enter"), std::string::npos);
  EXPECT_EQ(HelpTag, "CHOOSE_FILE");

  // Without directory change Esc in the picker cancels at once.
  EXPECT_TRUE(c.cancelled);
  EXPECT_EQ(c.name, "");
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(PickerTest, ListsOnlyMatchingFilesSortedWithoutRegardToCase) {
  for (const char* name : {"c.Txt", "b.txt", "AA.TXT", "a.txt", "x.csv", "txt", ".hidden.txt"})
    Make(name);
  std::filesystem::create_directory(files / "dir.txt");
  keys.Press(kEsc);
  Pick(false);
  VideoMemory() = keys.snapshots[0];
  EXPECT_EQ(Entry(1), "a.txt");
  EXPECT_EQ(Entry(2), "AA.TXT");
  EXPECT_EQ(Entry(3), "b.txt");
  EXPECT_EQ(Entry(4), "c.Txt");
  EXPECT_EQ(Entry(5), "");
}

TEST_F(PickerTest, ThirtyNineFilesFillThreeColumns) {
  MakeNumbered(39);
  keys.Press(kEsc);
  Pick(false);
  ASSERT_EQ(keys.snapshots.size(), 1u);  // no help window on the way
  VideoMemory() = keys.snapshots[0];
  EXPECT_EQ(RowText(9, 15, 28), " F01.TXT      ");
  EXPECT_EQ(RowText(21, 15, 28), " F13.TXT      ");
  EXPECT_EQ(RowText(9, 32, 45), " F14.TXT      ");
  EXPECT_EQ(RowText(21, 49, 62), " F39.TXT      ");
}

TEST_F(PickerTest, AFortiethFileShowsTheHelpTopicOnceAndIsLeftOut) {
  MakeNumbered(40);
  keys.Press(kEsc);  // leaves the help window
  keys.Press(kEsc);  // leaves the picker
  Pick(false);
  ASSERT_EQ(keys.snapshots.size(), 2u);
  EXPECT_TRUE(ShowsTopic(keys, 0, "Too many files."));
  VideoMemory() = keys.snapshots[1];
  EXPECT_EQ(Entry(39), "F39.TXT");
  EXPECT_EQ(ScreenText().find("F40"), std::string::npos);
}

TEST_F(PickerTest, UpDownAndFirstLettersMoveTheHighlight) {
  for (const char* name : {"apple.txt", "Avocado.txt", "banana.txt", "Berry.TXT", "cherry.txt"})
    Make(name);
  struct Step {
    std::string key;
    int highlight;
  };
  const std::vector<Step> steps = {
      {kUp, 1},  // no wrap at the top
      {"a", 2},  // lower case finds "Avocado" last
      {"B", 4},  // the last "b" name
      {"z", 4},  // no match: stays
      {kDown, 5},
      {kDown, 5},                    // no wrap at the end
      {ExtendedKey(key::kLeft), 5},  // columns only by Up and Down
      {ExtendedKey(key::kPgUp), 5},
      {ExtendedKey(key::kHome), 5},
      {kUp, 4},
  };
  for (const Step& s : steps) keys.Press(s.key);
  keys.Press(kEnter);
  FileChoice c = Pick(false);
  ASSERT_EQ(keys.snapshots.size(), steps.size() + 1);
  for (size_t i = 0; i < steps.size(); ++i) {
    VideoMemory() = keys.snapshots[i + 1];
    EXPECT_EQ(HighlightedEntry(), steps[i].highlight) << "after step " << i;
  }
  EXPECT_FALSE(c.cancelled);
  EXPECT_EQ(c.name, "Berry");
  EXPECT_EQ(c.extension, ".TXT");
}

TEST_F(PickerTest, LongNamesAreShortenedApartAndChosenWhole) {
  Make("quarterly.report.2024.txt");
  Make("quarterly.report.2025.txt");
  Make("quarterly.summary.2024.txt");
  keys.Press(kDown).Press(kEnter);
  FileChoice c = Pick(false);
  VideoMemory() = keys.snapshots[0];
  EXPECT_EQ(Entry(1), "qu~repo~.txt");  // quar~024.txt twice otherwise
  EXPECT_EQ(Entry(2), "quar~025.txt");
  EXPECT_EQ(Entry(3), "qu~summ~.txt");
  EXPECT_EQ(c.name, "quarterly.report.2025");
  EXPECT_EQ(c.extension, ".txt");
}

TEST_F(PickerTest, EnterInAnEmptyDirectoryChoosesNothing) {
  keys.Press(kEnter);
  FileChoice c = Pick(false);
  EXPECT_TRUE(c.cancelled);
  EXPECT_EQ(c.name, "");
}

TEST_F(PickerTest, AnEmptyWindowSaysSoAndPointsToChangeWhereItIsOffered) {
  const std::string none = "No *.TXT Files in This Directory";
  const std::string hint = "Choose Change to Look in Another One";
  auto centred = [this](int row, const std::string& text) {
    const int col = CentredColumn(int(text.size()));
    return RowText(row, col, col + int(text.size()) - 1);
  };
  keys.Press(kEsc);  // the SWITCH menu
  Pick(true);
  keys.Press(kEsc);  // the picker without directory change
  Pick(false);
  Make("a.txt");
  keys.Press(kEsc);
  Pick(true);
  ASSERT_EQ(keys.snapshots.size(), 3u);

  VideoMemory() = keys.snapshots[0];
  EXPECT_EQ(centred(13, none), none);
  EXPECT_EQ(centred(15, hint), hint);
  EXPECT_EQ(AttrAt(13, 30), DimText);  // under the menu, dimmed with the rest
  VideoMemory() = keys.snapshots[1];
  EXPECT_EQ(centred(13, none), none);
  EXPECT_EQ(AttrAt(13, 30), WindowText);
  EXPECT_EQ(ScreenText().find(hint), std::string::npos);
  VideoMemory() = keys.snapshots[2];
  EXPECT_EQ(ScreenText().find(none), std::string::npos);
  EXPECT_EQ(ScreenText().find(hint), std::string::npos);
}

TEST_F(PickerTest, EscInThePickerGoesBackToTheSwitchMenu) {
  Make("a.txt");
  keys.Press(kEnter);  // Select
  keys.Press(kEsc);    // leaves the picker: SWITCH again
  keys.Press(kEsc);    // leaves the SWITCH menu
  FileChoice c = Pick(true);
  ASSERT_EQ(keys.snapshots.size(), 3u);
  for (size_t shot : {size_t(0), size_t(2)}) {
    VideoMemory() = keys.snapshots[shot];
    EXPECT_NE(ScreenText().find(" Select "), std::string::npos) << shot;
    EXPECT_NE(RowText(25).find("Pick New File Using Cursor Keys and Press Enter"),
              std::string::npos);
    // The picker shows dimmed under the menu, with no highlight.
    EXPECT_EQ(AttrAt(9, 16), DimText);
  }
  VideoMemory() = keys.snapshots[1];
  EXPECT_EQ(HighlightedEntry(), 1);
  EXPECT_TRUE(c.cancelled);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(PickerTest, AShellFromTheHelpWindowMakesThePickerReadTheDirectoryAgain) {
  Make("b.txt");
  keys.on_shell = [this] { Make("a.txt"); };
  keys.Press(kDown);  // stays on b.txt, the only entry
  keys.Press(ExtendedKey(key::kF1)).Press(ExtendedKey(key::kF9)).Press(kEsc);
  keys.Press(kEnter);  // the highlight is back on entry 1, the new a.txt
  FileChoice c = Pick(false);
  EXPECT_EQ(keys.shells(), 1);
  EXPECT_FALSE(FilesChanged);
  EXPECT_EQ(c.name, "a");
  EXPECT_EQ(Entry(1), "a.txt");
  EXPECT_EQ(Entry(2), "b.txt");
}

TEST_F(PickerTest, TheShellStartsInTheDirectoryThePickerShows) {
  ListPath = directory;
  std::filesystem::create_directories(files / "Full");
  for (int i = 1; i <= kPickerFiles + 1; ++i)
    TempDir::Write(files / ("Full/f" + std::to_string(i) + ".txt"), "x\r\n");
  const std::string full = directory + "Full/";
  const std::string f9 = ExtendedKey(key::kF9);
  keys.Type("c").Type("Full").Press(kEnter);
  keys.Press(f9).Press(kEnter);  // the shell from the too-many-files help
  keys.Press(kEsc);              // the SWITCH menu
  keys.Press(kEnter);            // the help again: the shell may have changed files
  keys.Press(f9).Press(kEsc);
  Pick(true);
  ShowHelp("CHOOSE_FILE");  // the picker closed: the list's directory again
  std::filesystem::create_directories(files / "Start");
  std::string start = directory + "Start/";  // a settings picker's
  keys.Press(ExtendedKey(key::kF1)).Press(f9).Press(kEsc).Press(kEsc);
  ChooseFile("SETTINGS", "LOAD_SETTINGS", "*.FLR", start, false);
  EXPECT_EQ(keys.shell_dirs, (std::vector<std::string>{full, ListPath, start}));
}

// "Change To:" from the SWITCH menu, then Select and Enter on the first file.
class ChangeDirectoryTest : public PickerTest {
 protected:
  ChangeDirectoryTest() {
    std::filesystem::create_directories(files / "Sub/Deeper");
    TempDir::Write(files / "Sub/inner.txt", "x\r\n");
    TempDir::Write(files / "Sub/Deeper/deep.txt", "x\r\n");
    Make("outer.txt");
  }
  // Types the text at "Change To:", then picks the first file shown.
  FileChoice ChangeTo(const std::string& typed) {
    keys.Type("c").Type(typed).Press(kEnter);
    keys.Press(kEnter).Press(kEnter);  // Select, the first file
    return Pick(true);
  }
};

TEST_F(ChangeDirectoryTest, TypedDirectoriesBecomeAbsoluteWithOneFinalSlash) {
  const char* home = std::getenv("HOME");
  const std::optional<std::string> old_home =
      home ? std::optional<std::string>(home) : std::nullopt;
  setenv("HOME", files.dir().c_str(), 1);
  struct Case {
    std::string start, typed, directory, file;
  };
  const std::string top = files.dir();
  const std::vector<Case> cases = {
      {top, "Sub", top + "Sub/", "inner"},
      {top, "Sub/", top + "Sub/", "inner"},
      {top, "Sub//Deeper", top + "Sub/Deeper/", "deep"},
      {top + "Sub/Deeper/", "../..", top, "outer"},
      {top + "Sub/", "Deeper", top + "Sub/Deeper/", "deep"},
      {top, "/", "/", ""},  // the field is too short for the temporary directory
      {top + "Sub/", "~/", top, "outer"},
      {top, "~/Sub", top + "Sub/", "inner"},
  };
  for (const Case& c : cases) {
    directory = c.start;
    FileChoice choice = ChangeTo(c.typed);
    EXPECT_EQ(directory, c.directory) << c.typed;
    if (!c.file.empty()) {
      EXPECT_EQ(choice.name, c.file) << c.typed;
    }
    EXPECT_EQ(keys.bells(), 0) << c.typed;
    EXPECT_EQ(ScreenStackDepth(), 0);
  }
  if (old_home)
    setenv("HOME", old_home->c_str(), 1);
  else
    unsetenv("HOME");
}

TEST_F(ChangeDirectoryTest, ThePromptShowsWhatIsTypedWithItsCase) {
  keys.Type("c").Type("Sub");
  keys.Press(kEnter);                // the directory changes
  keys.Press(kEnter).Press(kEnter);  // Select, inner.txt
  FileChoice c = Pick(true);
  // Shots: SWITCH menu, the empty field, after S, u, b.
  ASSERT_GE(keys.snapshots.size(), 5u);
  EXPECT_EQ(keys.Row(1, 22, 11, 21), "Change To: ");
  EXPECT_EQ(keys.Row(1, 22, 22, 50), std::string(29, '_'));
  EXPECT_EQ(keys.Row(4, 22, 22, 50), "Sub" + std::string(26, '_'));
  EXPECT_EQ(HelpTag, "CHOOSE_FILE");
  EXPECT_EQ(c.name, "inner");
  // The divider shows the new directory without its final "/".
  const std::string shown = " " + files.dir() + "Sub ";
  EXPECT_NE(keys.Row(5, 7).find(shown), std::string::npos);
}

TEST_F(ChangeDirectoryTest, InAUtf8LocaleNamesShowAsCharactersAndCanBeTyped) {
  const std::string cafe = "caf\xC3\xA9";  // café
  std::filesystem::create_directories(files / cafe);
  TempDir::Write(files / (cafe + "/" + cafe + ".txt"), "x\r\n");
  TempDir::Write(
      files / (cafe + "/") + "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE5\xBA\x81\xE3\x81\xAE.txt",
      "x\r\n");  // 東京都庁の.txt: 14 cells
  SetLocaleIsUtf8(true);
  FileChoice c = ChangeTo(cafe);
  EXPECT_EQ(directory, files.dir() + cafe + "/");
  EXPECT_EQ(c.name, "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE5\xBA\x81\xE3\x81\xAE");
  EXPECT_EQ(keys.bells(), 0);
  bool typed = false;  // the field with café in its cells, a pad for each free byte
  for (size_t i = 0; i < keys.snapshots.size(); ++i)
    typed = typed || keys.Row(i, 22, 22, 50) == cafe + std::string(24, '_') + " ";
  EXPECT_TRUE(typed);
  VideoMemory() = keys.snapshots.back();
  // Shortened by cells, whole characters kept: 東京~の.txt in 11 of 12 cells.
  EXPECT_EQ(Entry(1), "\xE6\x9D\xB1\xE4\xBA\xAC~\xE3\x81\xAE.txt");
  EXPECT_EQ(Entry(2), cafe + ".txt");
  EXPECT_NE(RowText(7).find(cafe + " "), std::string::npos);
}

TEST_F(ChangeDirectoryTest, OutsideAUtf8LocaleBytesAbove127CannotBeTyped) {
  keys.Type("c").Type("caf\xC3\xA9").Press(kEsc);  // é arrives as its code page 437 byte
  keys.Press(kEsc);
  const std::string before = directory;
  Pick(true);
  EXPECT_EQ(directory, before);
  EXPECT_GE(keys.snapshots.size(), 5u);
  EXPECT_EQ(keys.Row(5, 22, 22, 25), "caf_");  // refused
}

TEST_F(ChangeDirectoryTest, AMissingDirectoryBeepsAndChangesNothing) {
  const std::string start = directory;
  keys.Type("c").Type("sub").Press(kEnter);  // the case matters
  keys.Type("c").Press(kEsc);                // Esc in the prompt: no change, no beep
  keys.Type("c").Press(kEnter);              // empty: nothing
  keys.Press(kEnter).Press(kEnter);
  FileChoice c = Pick(true);
  EXPECT_EQ(keys.bells(), 1);
  EXPECT_EQ(directory, start);
  EXPECT_EQ(c.name, "outer");
}

TEST_F(ChangeDirectoryTest, ADirectoryNameThatIsAFileBeeps) {
  std::string dir = files.dir();
  keys.Type("outer.txt").Press(kEnter);
  EXPECT_FALSE(ChangeDirectory(dir));
  EXPECT_EQ(keys.bells(), 1);
  EXPECT_EQ(dir, files.dir());
}

TEST_F(PickerTest, TheDividerShortensALongDirectoryAndShowsTheRootAsASlash) {
  directory = "/";
  keys.Press(kEsc);
  Pick(false);
  VideoMemory() = keys.snapshots[0];
  EXPECT_EQ(RowText(7, CentredColumn(3), CentredColumn(3) + 2), " / ");

  const std::string deep = files.dir() + std::string(30, 'd') + "/" + std::string(30, 'e') + "/";
  std::filesystem::create_directories(deep);
  directory = deep;
  keys.snapshots.clear();
  keys.Press(kEsc);
  Pick(false);
  VideoMemory() = keys.snapshots[0];
  const std::string shown = " .../" + std::string(30, 'e') + " ";
  EXPECT_EQ(RowText(7, CentredColumn(int(shown.size())), 66).substr(0, shown.size()), shown);
  EXPECT_EQ(CharAt(7, 12), 0xC3);
  EXPECT_EQ(CharAt(7, 67), 0xB4);
}

// The list selection: picker, structure check and header.
class SwitchListTest : public PickerTest {
 protected:
  SwitchListTest() {
    RunKeyPolling() = {1, 0};
    ListPath = directory;
    for (const char* name : {"alpha.txt", "names.txt", "zulu.TXT"})
      TempDir::Write(files / name, "a,b\r\n1,2\r\n");
  }
  ~SwitchListTest() override { RunKeyPolling() = {}; }

  bool Showed(const std::string& text) const {
    for (size_t i = 0; i < keys.snapshots.size(); ++i)
      for (int row = 1; row <= 25; ++row)
        if (keys.Row(i, row).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(SwitchListTest, APickedListBecomesTheCurrentList) {
  HeaderMenuEnabled = false;
  keys.Press(kEnter).Type("n").Press(kEnter);  // Select, names.txt
  SwitchList();
  EXPECT_EQ(ListPath, directory);
  EXPECT_EQ(ListName, "names");
  EXPECT_EQ(ListExt, ".txt");
  EXPECT_FALSE(Showed("HEADER RECORD MENU"));
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(SwitchListTest, TheHeaderMenuComesForAListWithCrLf) {
  keys.Press(kEnter).Type("z").Press(kEnter);  // Select, zulu.TXT
  keys.Press(kEnter);                          // Keep
  SwitchList();
  EXPECT_TRUE(Showed(" FIRST RECORD IN FILE: zulu.TXT  FIELDS PER RECORD: 2 "));
  EXPECT_EQ(ListName, "zulu");
  EXPECT_EQ(ListExt, ".TXT");
}

TEST_F(SwitchListTest, ATurnedDownListOpensThePickerAgainAndCancelKeepsTheOldList) {
  ListPath = "/elsewhere/";
  ListName = "old";
  ListExt = ".TXT";
  const std::string sub = files / "sub";
  std::filesystem::create_directory(sub);
  TempDir::Write(sub + "/inner.txt", "x\r\n");
  // The picker starts in ListPath: change to the lists first.
  keys.Type("c").Type(files.dir()).Press(kEnter);
  keys.Press(kEnter).Press(kEnter);  // Select, alpha.txt
  keys.Press(kEsc);                  // Esc in the HEADER menu
  keys.Press(kEsc);                  // the SWITCH menu again: Esc
  SwitchList();
  EXPECT_EQ(ListPath, "/elsewhere/");
  EXPECT_EQ(ListName, "old");
  EXPECT_EQ(ListExt, ".TXT");
  EXPECT_EQ(keys.KeysLeft(), 0u);
  EXPECT_EQ(ScreenStackDepth(), 0);
}

TEST_F(SwitchListTest, AListWithoutCrLfIsSplitThenLookedAtAgain) {
  // Its first line end lies just past the first 64 KiB.
  const std::string records = "a,b\r\nc,d\r\n";
  const size_t pad = kLineEndProbeBytes + 4;
  TempDir::Write(files / "names.txt", std::string(pad, 'x') + records);
  keys.Press(kEnter).Type("n").Press(kEnter);  // Select, names.txt
  keys.Press(kEsc);                            // closes the BAD_STRUCT topic
  for (int i = 0; i < 10; ++i) keys.Press(ExtendedKey(key::kRight));
  keys.Press(kEnter);  // split at 10
  keys.Press(kEnter);  // closes FINISHED
  keys.Press(kEnter);  // the list has CR-LF now: Keep
  SwitchList();
  EXPECT_TRUE(Showed("This file has no CR-LF."));
  EXPECT_TRUE(Showed("HEADER RECORD MENU"));
  EXPECT_EQ(TempDir::Read(files / "names.txt"), std::string(pad - 10, 'x') + records);
  EXPECT_EQ(ListName, "names");
  EXPECT_EQ(keys.KeysLeft(), 0u);
}

TEST_F(SwitchListTest, AListWithoutCrLfLeftUnsplitIsStillTaken) {
  HeaderMenuEnabled = false;  // the irregular header comes all the same
  TempDir::Write(files / "names.txt", "fixed records without line ends");
  keys.Press(kEnter).Type("n").Press(kEnter);
  keys.Press(kEsc);  // the BAD_STRUCT topic
  keys.Press(kEsc);  // leaves the irregular header unsplit
  SwitchList();
  EXPECT_TRUE(Showed("Define Length of Header to Remove using Cursor Keys"));
  EXPECT_EQ(ListName, "names");
  EXPECT_EQ(TempDir::Read(files / "names.txt"), "fixed records without line ends");
}

TEST_F(SwitchListTest, CancelAtStartUpLeavesNoList) {
  keys.Press(kEsc);
  SwitchList();
  EXPECT_EQ(ListName, "");
  EXPECT_EQ(ListPath, directory);
}

// The program starts in the directory of the lists: the selection comes
// before the main menu.
class StartupSelectionTest : public SwitchListTest {
 protected:
  StartupSelectionTest() : old_dir_(std::filesystem::current_path()) {
    std::filesystem::current_path(files.dir());
  }
  ~StartupSelectionTest() override { std::filesystem::current_path(old_dir_); }

 private:
  std::filesystem::path old_dir_;
};

TEST_F(StartupSelectionTest, WithoutAListTheProgramEndsBeforeTheMainMenu) {
  keys.Press(kEsc);  // Esc in the SWITCH menu
  EXPECT_EQ(RunTabrook({"/Q"}), 0);
  EXPECT_EQ(keys.KeysLeft(), 0u);
  EXPECT_FALSE(Showed("MAIN MENU"));
}

TEST_F(StartupSelectionTest, AChosenListLeadsToTheMainMenu) {
  keys.Press(kEnter).Type("n").Press(kEnter);  // Select, names.txt (no header menu)
  keys.Type("q").Type("e");                    // Quit, Exit
  EXPECT_EQ(RunTabrook({"/Q", "/R"}), 0);
  EXPECT_EQ(keys.KeysLeft(), 0u);
  EXPECT_TRUE(Showed("MAIN MENU"));
  EXPECT_TRUE(Showed(" names.txt "));
  EXPECT_EQ(ListName, "names");
  EXPECT_EQ(ListPath, files.dir());
}

}  // namespace
}  // namespace tabrook
