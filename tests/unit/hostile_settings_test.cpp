// Settings files that no save of this program wrote, loaded with F5 on every
// screen that loads settings: too few or too many lines, values without
// quotes, binary bytes, a line of megabytes, an empty file. Each screen takes
// what fits, or refuses it with a message, keeps its frame on the screen,
// and the list stays untouched.

#include <functional>
#include <string>
#include <vector>

#include "convert/to_delimited_screen.h"
#include "convert/to_fixed_screen.h"
#include "convert/translate_menu.h"
#include "convert/translate_screen.h"
#include "fields/divide_operation.h"
#include "fields_screen_fixture.h"
#include "filters/filter_screen.h"
#include "filters/phone_screen.h"
#include "platform/file_system.h"

namespace tabrook {
namespace {

struct LoadingScreen {
  const char* name;
  const char* ext;
  std::vector<std::string> before_load;  // keys that lead to the F5 key
  std::function<void()> run;
};

struct HostileFile {
  const char* name;
  std::string bytes;
};

std::vector<HostileFile> HostileFiles() {
  std::string binary;
  for (int round = 0; round < 4; ++round)
    for (int b = 0; b < 256; ++b) binary += char((b * 7 + round) & 0xFF);
  std::string many;
  for (int i = 0; i < 40; ++i) many += "\"extra line " + std::to_string(i) + "\"\r\n";
  return {
      {"empty", ""},
      {"one line", "\"x\"\r\n"},
      {"forty lines", many},
      {"no quotes", "Strip All\r\nRt to Left\r\n 3/\x12\x12\x12\r\nJR\r\n"},
      {"binary bytes", binary},
      {"a line of 5 MB", "\"" + std::string(5u << 20, 'A') + "\"\r\n\"Soft Format\"\r\n"},
      {"a line of 5 MB without quotes", std::string(5u << 20, '9') + "/\x12\r\n"},
  };
}

class HostileSettingsTest : public FieldsScreenTest {};

TEST_F(HostileSettingsTest, EveryScreenLoadsOrRefusesAndKeepsItsFrame) {
  using Mode = TranslateMode;
  const std::vector<LoadingScreen> screens = {
      {"record filters", ".FLR", {}, [] { EditFilterSettings(1, ".FLR"); }},
      {"telephone", ".FLP", {kDown, kEnter}, [] { PhoneOperation(); }},
      {"divide", ".DIV", {kEnter}, [] { DivideOperation(); }},
      {"delimited to fixed", ".FMT", {kEnter}, [] { ConvertDelimited(); }},
      {"fixed to delimited", ".FMT", {kEnter}, [] { ConvertFixed(); }},
      {"literal translation", ".TRL", {}, [] { TranslateScreen(Mode::kLiterally); }},
      {"replace in records", ".TRR", {}, [] { TranslateScreen(Mode::kRecords); }},
      {"replace in fields", ".TRF", {kEnter}, [] { TranslateScreen(Mode::kFields); }},
  };
  const std::string list = "name,phone,zip\r\nAnn Lee,555-1212,1\r\nBo Day,555 1313,2\r\n";
  for (const LoadingScreen& screen : screens) {
    for (const HostileFile& file : HostileFiles()) {
      SCOPED_TRACE(std::string(screen.name) + ", " + file.name);
      for (const auto& entry : std::filesystem::directory_iterator(dir.dir()))
        if (entry.path().filename() != "TABROK.HLP") std::filesystem::remove(entry.path());
      WriteList(list);
      TempDir::Write(dir / (std::string("HOSTILE") + screen.ext), file.bytes);
      SnapshotConsole keys;  // a fresh script for every load
      for (const std::string& k : screen.before_load) keys.Press(k);
      keys.Press(kF5).Press(kEnter);
      for (int i = 0; i < 8; ++i) keys.Press(kEsc);  // messages, then leave
      screen.run();

      EXPECT_EQ(ScreenStackDepth(), 0);
      EXPECT_EQ(ListBytes(), list);
      ASSERT_GE(keys.snapshots.size(), 3u);
      // The screen as it was before the load keeps its title bar and its
      // help line: nothing loaded is drawn over them.
      const size_t before = screen.before_load.size(), last = keys.snapshots.size() - 1;
      EXPECT_EQ(keys.Row(last, 1), keys.Row(before, 1));
      EXPECT_EQ(keys.Row(last, 25), keys.Row(before, 25));
      bool picked = false;     // the file was offered in the picker
      bool too_large = false;  // and refused as too large
      for (size_t shot = before; shot <= last; ++shot) {
        for (int row = 1; row <= 25; ++row) {
          const std::string text = keys.Row(shot, row);
          EXPECT_EQ(text.find(std::string(60, 'A')), std::string::npos) << row;
          picked = picked || text.find("HOSTILE") != std::string::npos;
          too_large = too_large || text.find("HOSTILE" + std::string(screen.ext) +
                                             " is too large to be read") != std::string::npos;
        }
      }
      EXPECT_TRUE(picked);
      EXPECT_EQ(too_large, int64_t(file.bytes.size()) > kSettingsFileMaxBytes);
    }
  }
  SetConsole(&keys);
}

}  // namespace
}  // namespace tabrook
