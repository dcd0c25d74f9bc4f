#pragma once
// What the tests that run every operation in each backup mode share: the
// modes, the answers of one run, and a fixture with the list's directory.

#include <functional>
#include <string>

#include "every_operation.h"
#include "faulty_file_system.h"
#include "platform/console.h"
#include "snapshot_console.h"
#include "test_support.h"

namespace tabrook {

inline const std::string kOldBackup = "older backup\r\n";

struct BackupMode {
  const char* name;
  bool save;
  bool old_backup;
  bool links_refused;  // a file system without hard links: the backup is a copy
};

inline constexpr BackupMode kModes[] = {
    {"no backup", false, true, false},
    {"save over an old backup", true, true, false},
    {"save by copying, first backup", true, false, true},
};

// Whether a message box told of a file error.
inline bool Told(const SnapshotConsole& user) {
  for (size_t i = 0; i < user.snapshots.size(); ++i)
    if (user.Row(i, 12).find("Cannot") != std::string::npos) return true;
  return false;
}

// The answers of one run: the operation's own questions, Save, then a key
// for every message box and closing window that may come.
inline void Answer(SnapshotConsole& user, const Operation& op, const BackupMode& mode) {
  user.Type(op.answers);
  if (mode.save && !op.takes_keep && !op.read_only) user.Press(std::string(1, key::kEnter));
  for (int i = 0; i < 6; ++i) user.Press("x");
}

// Every file's content of `before` is still in some file of `now`.
inline bool NothingLost(const DirectoryFiles& before, const DirectoryFiles& now) {
  for (const auto& [name, bytes] : before) {
    bool found = false;
    for (const auto& [other, content] : now) found = found || content == bytes;
    if (!found) return false;
  }
  return true;
}

// The current list in a directory of its own.
class EveryOperationTest : public ScreenTest {
 protected:
  EveryOperationTest() { UseListIn(dir); }
  ~EveryOperationTest() override { RunKeyPolling() = {}; }

  // One run of the operation in this process, the file system made to fail
  // (or crash, or lose power) as `arm` sets it; true when no error was told
  // and the screen stack is balanced.
  bool RunOperation(const Operation& op, const BackupMode& mode,
                    const std::function<void(FaultyFileSystem&)>& arm = {}) {
    OfferBackup = mode.save;
    SnapshotConsole user;
    Answer(user, op, mode);
    FaultyFileSystem files;
    if (arm) arm(files);
    if (mode.links_refused) files.RefuseLinks(EXDEV);
    op.run(mode.save ? Keep::kSave : Keep::kNotAsked);
    return !Told(user) && ScreenStackDepth() == 0;
  }

  // Runs `op` on `list` with `others` beside it, without a backup, the
  // user answering as Answer does; `user` keeps the screens.
  void RunOn(const Operation& op, const std::string& list, const DirectoryFiles& others,
             SnapshotConsole& user) {
    DirectoryFiles before = others;
    before["names.txt"] = list;
    dir.Reset(before);
    OfferBackup = false;
    Answer(user, op, kModes[0]);
    op.run(Keep::kNotAsked);
  }

  // The directory before a run of `op` in `mode`.
  DirectoryFiles Before(const Operation& op, const BackupMode& mode) const {
    DirectoryFiles files = op.others;
    files["names.txt"] = op.list;
    if (mode.old_backup) files["names.bku"] = kOldBackup;
    return files;
  }

  ListDirectory dir;
};

}  // namespace tabrook
