#pragma once
// The filter screens on a list in a directory of their own, which is also
// the start directory of their settings files, with a help file that holds
// BAD_STRUCT.

#include <string>

#include "control/globals.h"
#include "lists/processing_frame.h"
#include "platform/console.h"
#include "screen/menu_table.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"
#include "tools/help_file.h"

namespace tabrook {

class FilterScreenTest : public ScreenTest {
 protected:
  inline static const std::string kEnter{key::kEnter}, kEsc{key::kEsc};
  inline static const std::string kDown = ExtendedKey(key::kDown);
  inline static const std::string kF5 = ExtendedKey(key::kF5), kF6 = ExtendedKey(key::kF6),
                                  kF7 = ExtendedKey(key::kF7), kF8 = ExtendedKey(key::kF8),
                                  kF10 = ExtendedKey(key::kF10);

  FilterScreenTest() {
    SetColourScheme(true);
    LoadMenuTable();
    RunKeyPolling() = {1, 0};
    ListPath = StartDir = dir.dir();
    ListName = "names";
    ListExt = ".txt";
    HelpPath = dir / "TABROK.HLP";
    TempDir::Write(HelpPath, EncodeHelpFile({{"BAD_STRUCT", {"No CR-LF in this list."}}}));
  }
  ~FilterScreenTest() override { RunKeyPolling() = {}; }

  std::string List() const { return dir / "names.txt"; }
  void WriteList(const std::string& bytes) const { TempDir::Write(List(), bytes); }
  std::string ListBytes() const { return TempDir::Read(List()); }

  // The first snapshot at or after `from` whose row shows the text at the
  // column, or -1.
  int Shot(int row, int col, const std::string& text, int from = 0) const {
    int cells = 0;  // the text is UTF-8: one cell per character
    for (char c : text) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    const int to = col + cells - 1;
    for (size_t i = size_t(from); i < keys.snapshots.size(); ++i)
      if (keys.Row(i, row, col, to) == text) return int(i);
    return -1;
  }

  // Whether any snapshot shows the text on any row.
  bool Shown(const std::string& text) const {
    for (size_t i = 0; i < keys.snapshots.size(); ++i)
      for (int row = 1; row <= 25; ++row)
        if (keys.Row(i, row).find(text) != std::string::npos) return true;
    return false;
  }

  TempDir dir;
  SnapshotConsole keys;
};

}  // namespace tabrook
