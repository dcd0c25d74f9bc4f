#pragma once
// A scripted console that keeps a copy of the screen each time the program
// waits for a key, so tests can look at a screen that is gone by the time
// the call under test returns.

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
  std::vector<ScreenBuffer> snapshots;
};

}  // namespace tabrook
