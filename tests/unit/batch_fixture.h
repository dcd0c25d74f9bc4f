#pragma once
// tabrook-run in-process: the same command on a list of its own directory,
// with the lines it writes kept, and the same operation through the scripted
// screens on a list of another directory, so that the two can be compared
// file by file.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "batch/batch_command.h"
#include "batch/batch_run.h"
#include "globals/globals.h"
#include "help_file_bytes.h"
#include "lists/processing_frame.h"
#include "platform/console.h"
#include "platform/interrupt_signals.h"
#include "scratch_list.h"
#include "screen/menu_table.h"
#include "settings/settings_file.h"
#include "snapshot_console.h"
#include "temp_dir.h"
#include "test_support.h"
#include "tools/help_file.h"

namespace tabrook {

// The files of a directory by name, with their bytes.
using Files = std::map<std::string, std::string>;

inline Files FilesOf(const std::string& dir) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files[entry.path().filename().string()] =
        entry.is_directory() ? "(a directory)" : TempDir::Read(entry.path().string());
  return files;
}

inline void WriteFiles(const std::string& dir, const Files& files) {
  for (const auto& [name, bytes] : files) TempDir::Write(dir + name, bytes);
}

// A delimited list of about 100 KB, so that every run reads and writes more
// than one block: quoted fields with commas, blanks, periods, hyphens and
// telephone numbers in several styles.
inline std::string SampleList() {
  std::string list = "Name,Phone,Zip,City\r\n";
  for (int i = 0; i < 1800; ++i) {
    const std::string n = std::to_string(i);
    const std::string name = i % 3 ? "Ann Lee " + n + " Jr." : "\"Bo, Jr\" Day-" + n;
    const std::string phone = i % 2 ? "(206) 555-" + n : "206.555." + n;
    list += name + "," + phone + "," + std::to_string(98000 + i) + ", St. Paul \r\n";
  }
  return list;
}

// A settings file as the screens save it.
inline std::string SettingsBytes(const std::vector<std::string>& values) {
  std::string bytes;
  for (const std::string& value : values) bytes += SettingsLine(value) + "\r\n";
  return bytes;
}

// The 26 values of a pairs form: the pairs, then empty fields.
inline std::string PairsBytes(std::vector<std::string> values) {
  values.resize(26);
  return SettingsBytes(values);
}

// What a tabrook-run command gave.
struct BatchResult {
  int status = -1;
  std::string output;  // everything written to standard error, the list named names.txt
  std::vector<std::string> names;
  std::vector<int64_t> counters;
  BatchReport report;
};

class BatchTest : public ScreenTest {
 protected:
  inline static const std::string kEnter{key::kEnter}, kEsc{key::kEsc};
  inline static const std::string kRight = ExtendedKey(key::kRight),
                                  kDown = ExtendedKey(key::kDown), kF5 = ExtendedKey(key::kF5),
                                  kF10 = ExtendedKey(key::kF10);

  BatchTest() {
    SetColourScheme(true);
    LoadMenuTable();
    RunKeyPolling() = {1, 0};
    NoteInterrupt(0);
  }
  ~BatchTest() override {
    RunKeyPolling() = {};
    NoteInterrupt(0);
    SetConsole(&console);
  }

  // The command on the directory's names.txt (appended to the arguments),
  // with the directory as the start directory and no console at all: a
  // screen call of the runner would throw.
  BatchResult Batch(
      const TempDir& where, std::vector<std::string> args,
      std::function<bool()> stop = [] { return InterruptSignal() != 0; }) {
    args.push_back(where / "names.txt");
    BatchResult result;
    const BatchParse parse = ParseBatchArguments(args);
    if (parse.request != BatchRequest::kRun) {
      result.output = parse.error;
      return result;
    }
    StartDir = where.dir();
    BatchView view;
    view.list = "names.txt";
    view.quiet = parse.command.quiet;
    BatchPresenter presenter(
        view, [&result](std::string_view text) { result.output += text; }, stop);
    SetConsole(nullptr);
    result.status = RunBatchCommand(parse.command, presenter, &result.report);
    SetConsole(&keys);
    // The list is named by its whole path; the output names it short.
    const std::string list = where / "names.txt";
    for (size_t at; (at = result.output.find(list)) != std::string::npos;)
      result.output.replace(at, list.size(), "names.txt");
    result.names = presenter.names();
    result.counters = presenter.counters();
    return result;
  }

  // Makes the directory's names.txt the current list of the screens, the
  // directory their start directory, with a help file for the refusals.
  void UseForScreens(const TempDir& where) {
    UseList(where.dir());
    StartDir = where.dir();
    HelpPath = help / "TABROK.HLP";
    TempDir::Write(HelpPath, HelpFileOf({{"BAD_STRUCT", {"No CR-LF."}}}));
  }

  TempDir screens, batch, help;
  SnapshotConsole keys;
};

}  // namespace tabrook
