// The items reader (suffix and prefix word lists) on any file: its values
// hold no line end, a value that was not quoted holds no comma, nothing on
// the screen is left behind, and plain words survive a save and a reload.

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "fields/items_file.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"
#include "globals/globals.h"
#include "platform/scripted_console.h"
#include "platform/video_memory.h"
#include "scratch_dir.h"
#include "screen/windows.h"

namespace tabrook::fuzz {

int FuzzItems(const uint8_t* data, size_t size) {
  static ScriptedConsole console;  // no key is ever asked for: nothing fails
  SetConsole(&console);
  FuzzInput input(data, size);
  const std::string path = ScratchDir() + "fuzz.SUF";
  const std::string_view bytes = input.Rest();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

  std::vector<std::string> items = {"kept"};
  FUZZ_CHECK(ReadItemsFile(path, items) == -1);
  FUZZ_CHECK(ScreenStackDepth() == 0);
  std::vector<std::string> plain;
  for (const std::string& item : items) {
    FUZZ_CHECK(item.find_first_of("\r\n") == std::string::npos);
    if (!item.empty() && item.find_first_of(",\"") == std::string::npos && item[0] != ' ')
      plain.push_back(item);
  }
  // One value per comma-separated piece of a line at most.
  FUZZ_CHECK(items.size() <= size_t(std::count(bytes.begin(), bytes.end(), ',')) +
                                 size_t(std::count(bytes.begin(), bytes.end(), '\r')) +
                                 size_t(std::count(bytes.begin(), bytes.end(), '\n')) + 1);

  const std::string copy = ScratchDir() + "copy.SUF";
  FUZZ_CHECK(WriteItemsFile(copy, plain).ok());
  std::vector<std::string> again;
  FUZZ_CHECK(ReadItemsFile(copy, again) == -1);
  FUZZ_CHECK(again == plain);
  return 0;
}

}  // namespace tabrook::fuzz
