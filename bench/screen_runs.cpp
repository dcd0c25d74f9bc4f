// The interactive path of the benchmark: one operation run on a list through
// its screens on the scripted console, with the keys a user would press up
// to F10 and the key that closes FINISHED. Progress drawing into video
// memory and the key checks of the run are part of the time; presenting on
// a terminal is not (the scripted console has no terminal).
//
//   tabrook_bench_screens DIR RUN     runs RUN on DIR/names.txt
//   tabrook_bench_screens DIR open    times the opening of operation screens
//
// DIR is also the start directory: the settings files the runs load
// (bench.FMT, bench.SUF, bench.PRE) are made there. Prints seconds.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "control/background.h"
#include "control/globals.h"
#include "control/program.h"
#include "convert/convert_delimited.h"
#include "convert/convert_fixed.h"
#include "convert/translate_menu.h"
#include "convert/translate_screen.h"
#include "fields/combine_operation.h"
#include "fields/divide_operation.h"
#include "filters/filter_screen.h"
#include "filters/phone_screen.h"
#include "lists/header_record.h"
#include "platform/console.h"
#include "platform/scripted_console.h"
#include "screen/menu_table.h"
#include "verify/verify_menu.h"

namespace tabrook {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kEnter(1, key::kEnter), kEsc(1, key::kEsc);
const std::string kDown = ExtendedKey(key::kDown);
const std::string kF3 = ExtendedKey(key::kF3), kF5 = ExtendedKey(key::kF5),
                  kF6 = ExtendedKey(key::kF6), kF10 = ExtendedKey(key::kF10);

// Remembers when the program first waited for a key: the screen is up then.
class TimedConsole : public ScriptedConsole {
 public:
  void WaitForInput() override {
    if (!first_wait_) first_wait_ = Clock::now();
    // TABROOK_BENCH_SHOW=1 shows every screen that waits for a key, to
    // check a key script.
    if (std::getenv("TABROOK_BENCH_SHOW")) std::fprintf(stderr, "%s\n", ScreenText().c_str());
    ScriptedConsole::WaitForInput();
  }
  std::optional<Clock::time_point> first_wait_;
};

void Down(ScriptedConsole& keys, int times) {
  for (int i = 0; i < times; ++i) keys.Press(kDown);
}

struct BenchRun {
  std::function<void(ScriptedConsole&)> keys;
  std::function<void()> screen;
};

// The fields of the generated list: 1 Name, 2 Company, 3 Address, 4 City,
// 5 State, 6 Zip, 7 Phone.
const std::map<std::string, BenchRun>& Runs() {
  static const std::map<std::string, BenchRun> runs = {
      {"verify", {[](ScriptedConsole& k) { k.Press(kEnter).Press("x").Press(kEsc); }, VerifyMenu}},
      {"header-create",
       {[](ScriptedConsole& k) { k.Type("c").Press(kEnter); }, [] { AnalyseHeader(); }}},
      // CR-LF, AutoSize without the header, the layout saved for to-delimited.
      {"to-fixed",
       {[](ScriptedConsole& k) {
          k.Press(kEnter).Press(kF3).Press(kEnter);
          k.Press(kF6).Type("bench").Press(kEnter);
          k.Press(kF10).Press("x");
        },
        ConvertDelimited}},
      // Quotes where needed, the layout bench.FMT loaded.
      {"to-delimited",
       {[](ScriptedConsole& k) {
          k.Press(kEnter).Press(kF5).Press(kEnter);
          k.Press(kEnter);  // the quotes menu again, after the loading
          k.Press(kF10).Press("x");
        },
        ConvertFixed}},
      {"literal",
       {[](ScriptedConsole& k) { k.Type("13,10").Press(kEnter).Type("10").Press(kF10).Press("x"); },
        [] { TranslateScreen(TranslateMode::kLiterally); }}},
      {"replace-records",
       {[](ScriptedConsole& k) {
          k.Type("St.").Press(kEnter).Type("Street").Press(kF10).Press("x");
        },
        [] { TranslateScreen(TranslateMode::kRecords); }}},
      {"replace-field",
       {[](ScriptedConsole& k) {
          Down(k, 2);
          k.Press(kEnter);  // field 3
          k.Type("St.").Press(kEnter).Type("Street").Press(kF10).Press("x");
        },
        [] { TranslateScreen(TranslateMode::kFields); }}},
      // Commas & quotes, spaces both, periods, hyphens.
      {"filter",
       {[](ScriptedConsole& k) {
          k.Press("1").Press(kEnter);
          k.Press("2").Type("b");
          k.Press("3").Press(kEnter);
          k.Press("4").Press(kEnter);
          k.Press(kF10).Press("x");
        },
        [] { EditFilterSettings(1, ".FLR"); }}},
      // Field 7 as (A) P-S xX.
      {"phone",
       {[](ScriptedConsole& k) {
          Down(k, 6);
          k.Press(kEnter);
          k.Press("1").Press(kEnter);
          k.Type("(").Press(key::kAltA).Type(") ").Press(key::kAltP).Type("-").Press(key::kAltS);
          k.Type(" x").Press(key::kAltX).Press(kEnter);
          k.Press(kF10).Press("x");
        },
        PhoneOperation}},
      // City (4) receives State (5).
      {"combine",
       {[](ScriptedConsole& k) {
          k.Press("1");
          Down(k, 3);
          k.Press(kEnter);
          k.Press("2");
          Down(k, 4);
          k.Press(kEnter);
          k.Press(kF10).Press("x");
        },
        CombineOperation}},
      // Name (1) divided, with bench.SUF and bench.PRE.
      {"divide",
       {[](ScriptedConsole& k) {
          k.Press(kEnter);
          k.Type("1").Type("LAST").Press(kEnter);
          k.Type("3").Type("L").Press(kEnter);
          k.Type("4").Type("L").Press(kEnter);
          k.Press(kF10).Press("x");
        },
        DivideOperation}},
  };
  return runs;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

void SetUp(const std::string& dir) {
  if (chdir(dir.c_str()) != 0) {
    std::perror(dir.c_str());
    std::exit(1);
  }
  ApplyStartupSettings({"/Q", "/C"});
  LoadMenuTable();
  ListPath = StartDir;
  ListName = "names";
  ListExt = ".txt";
  DrawBackground();
  WriteFile(StartDir + "bench.SUF", "JR.\r\nSR.\r\nII\r\nIII\r\nPHD\r\n");
  WriteFile(StartDir + "bench.PRE", "VAN\r\nDER\r\nDE\r\nLA\r\nVON\r\nDI\r\nDU\r\nDEL\r\n");
}

// Seconds until each operation screen waits for its first key.
int TimeScreenOpenings() {
  const std::vector<std::pair<std::string, std::function<void(TimedConsole&)>>> screens = {
      {"filter records",
       [](TimedConsole& k) {
         k.Press(kEsc);
         EditFilterSettings(1, ".FLR");
       }},
      {"translate fields",
       [](TimedConsole& k) {
         k.Press(kEsc);  // leaves the field picker, which comes up with the screen
         TranslateScreen(TranslateMode::kFields);
       }},
      {"to fixed",
       [](TimedConsole& k) {
         k.Press(kEnter).Press(kEsc);
         ConvertDelimited();
       }},
      {"divide",
       [](TimedConsole& k) {
         k.Press(kEsc);
         DivideOperation();
       }},
  };
  for (const auto& [name, run] : screens) {
    TimedConsole keys;
    const Clock::time_point start = Clock::now();
    run(keys);
    const double s =
        std::chrono::duration<double>(keys.first_wait_.value_or(start) - start).count();
    std::printf("%s %.6f\n", name.c_str(), s);
  }
  return 0;
}

}  // namespace
}  // namespace tabrook

int main(int argc, char** argv) {
  using namespace tabrook;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DIR RUN|open\n", argv[0]);
    return 2;
  }
  SetUp(argv[1]);
  const std::string name = argv[2];
  if (name == "open") return TimeScreenOpenings();
  const auto run = Runs().find(name);
  if (run == Runs().end()) {
    std::fprintf(stderr, "unknown run %s\n", argv[2]);
    return 2;
  }
  if (name == "to-fixed") std::remove((StartDir + "bench.FMT").c_str());  // saved anew, no question
  TimedConsole keys;
  run->second.keys(keys);
  const Clock::time_point start = Clock::now();
  try {
    run->second.screen();
  } catch (const ScriptExhausted& e) {
    std::fprintf(stderr, "%s: the screens wanted more keys\n%s\n", argv[2], e.what());
    return 1;
  }
  const double s = std::chrono::duration<double>(Clock::now() - start).count();
  if (keys.KeysLeft() != 0) {
    std::fprintf(stderr, "%s: %zu keys left over\n", argv[2], keys.KeysLeft());
    return 1;
  }
  std::printf("%.6f\n", s);
  return 0;
}
