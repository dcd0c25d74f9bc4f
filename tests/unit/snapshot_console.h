#pragma once
// A scripted console that keeps a copy of the screen each time the program
// waits for a key, so tests can look at a screen that is gone by the time
// the call under test returns.

#include <string>
#include <vector>

#include "platform/scripted_console.h"
#include "platform/video_memory.h"

namespace tabrook {

class SnapshotConsole : public ScriptedConsole {
 public:
  void WaitForInput() override {
    snapshots.push_back(VideoMemory());
    ScriptedConsole::WaitForInput();
  }
  // One row (1-25) of a snapshot as UTF-8 text, or the columns from..to.
  std::string Row(size_t snapshot, int row, int from = 1, int to = 80) const {
    ScreenBuffer now = VideoMemory();
    VideoMemory() = snapshots.at(snapshot);
    std::string text = RowText(row, from, to);
    VideoMemory() = now;
    return text;
  }
  const Cell& At(size_t snapshot, int row, int col) const {
    return snapshots.at(snapshot)[CellIndex(row, col)];
  }
  // The text of the message box in a snapshot, its lines joined by blanks;
  // "" when none shows.
  std::string Message(size_t snapshot) const {
    std::string text;
    for (int row = 3; row <= 23; ++row) {
      if (At(snapshot, row, 14).ch != 0xB3 || At(snapshot, row, 66).ch != 0xB3) continue;
      std::string line = Row(snapshot, row, 15, 65);
      line.erase(0, line.find_first_not_of(' '));
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty()) text += (text.empty() ? "" : " ") + line;
    }
    return text;
  }
  std::vector<ScreenBuffer> snapshots;
};

}  // namespace tabrook
