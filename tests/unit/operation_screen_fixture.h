#pragma once
// An operation screen on a list "names.txt" in a directory of its own, which
// is also the start directory of settings files, with a help file that holds
// BAD_STRUCT and whatever other topics the screen is tested with.

#include <string>
#include <vector>

#include "globals/globals.h"
#include "help_file_bytes.h"
#include "lists/processing_frame.h"
#include "platform/console.h"
#include "scratch_list.h"
#include "screen/menu_table.h"
#include "screen/windows.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"
#include "tools/help_file.h"

namespace tabrook {

class OperationScreenTest : public ScreenTest {
 protected:
  inline static const std::string kEnter{key::kEnter}, kEsc{key::kEsc};
  inline static const std::string kDown = ExtendedKey(key::kDown), kUp = ExtendedKey(key::kUp);
  inline static const std::string kF5 = ExtendedKey(key::kF5), kF6 = ExtendedKey(key::kF6),
                                  kF7 = ExtendedKey(key::kF7), kF8 = ExtendedKey(key::kF8),
                                  kF10 = ExtendedKey(key::kF10);

  explicit OperationScreenTest(const std::vector<HelpTopic>& help = {
                                   {"BAD_STRUCT", {"No CR-LF in this list."}}}) {
    SetColourScheme(true);
    LoadMenuTable();
    RunKeyPolling() = {1, 0};
    StartDir = dir.dir();
    HelpPath = dir / "TABROK.HLP";
    TempDir::Write(HelpPath, HelpFileOf(help));
  }
  ~OperationScreenTest() override { RunKeyPolling() = {}; }

  std::string List() const { return dir.List(); }
  void WriteList(const std::string& bytes) const { dir.WriteList(bytes); }
  std::string ListBytes() const { return dir.ListBytes(); }

  // Whether any snapshot shows the text on any row, or in its message box.
  bool Shown(const std::string& text) const {
    for (size_t i = 0; i < keys.snapshots.size(); ++i) {
      for (int row = 1; row <= 25; ++row)
        if (keys.Row(i, row).find(text) != std::string::npos) return true;
      if (keys.Message(i).find(text) != std::string::npos) return true;
    }
    return false;
  }

  // The first snapshot at or after `from` whose row holds the text, or -1.
  int ShotWith(int row, const std::string& text, int from = 0) const {
    for (size_t i = size_t(from); i < keys.snapshots.size(); ++i)
      if (keys.Row(i, row).find(text) != std::string::npos) return int(i);
    return -1;
  }
  std::string Last(int row, int from = 1, int to = 80) const {
    return keys.Row(keys.snapshots.size() - 1, row, from, to);
  }
  void Balanced() const {
    EXPECT_EQ(keys.KeysLeft(), 0u);
    EXPECT_EQ(ScreenStackDepth(), 0);
    EXPECT_EQ(ValueStackDepth(), 0);
  }

  ScratchList dir;
  SnapshotConsole keys;
};

}  // namespace tabrook
