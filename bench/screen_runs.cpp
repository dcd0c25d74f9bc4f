// The interactive path of the benchmark: one operation run on a list through
// its screens on the scripted console, with the keys a user would press up
// to F10 and the key that closes FINISHED. Progress drawing into video
// memory and the key checks of the run are part of the time; presenting on
// a terminal is not (the scripted console has no terminal).
//
//   tabrook_bench_screens DIR RUN       runs RUN on DIR/names.txt
//   tabrook_bench_screens DIR RUN+save  the same, saving the set-up first
//   tabrook_bench_screens DIR open [S]  times the opening of operation screens
//                                       (all, or the one named S)
//
// DIR is also the start directory: the settings files the runs load or
// save (bench.FMT, bench.SUF, bench.PRE, bench.FLR ...) are there. Prints
// seconds.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "control/program.h"
#include "convert/to_delimited_screen.h"
#include "convert/to_fixed_screen.h"
#include "convert/translate_menu.h"
#include "convert/translate_screen.h"
#include "fields/combine_operation.h"
#include "fields/divide_operation.h"
#include "filters/filter_screen.h"
#include "filters/phone_screen.h"
#include "globals/globals.h"
#include "lists/header_record.h"
#include "platform/console.h"
#include "platform/scripted_console.h"
#include "scratch_list.h"
#include "screen/background.h"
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
    waits_.push_back(Clock::now());
    // TABROOK_BENCH_SHOW=1 shows every screen that waits for a key, to
    // check a key script.
    if (std::getenv("TABROOK_BENCH_SHOW")) std::fprintf(stderr, "%s\n", ScreenText().c_str());
    ScriptedConsole::WaitForInput();
  }
  std::vector<Clock::time_point> waits_;
};

void Down(ScriptedConsole& keys, int times) {
  for (int i = 0; i < times; ++i) keys.Press(kDown);
}

// With `save`, the set-up is saved as bench.<ext> (F6) before F10, for
// tabrook-run to load.
using KeyScript = std::function<void(ScriptedConsole&, bool save)>;

struct BenchRun {
  KeyScript keys;
  std::function<void()> screen;
  std::string settings_ext;  // of the file F6 saves; empty: nothing to save
};

void Go(ScriptedConsole& k, bool save) {
  if (save) k.Press(kF6).Type("bench").Press(kEnter);
  k.Press(kF10).Press("x");
}

// The fields of the generated list: 1 Name, 2 Company, 3 Address, 4 City,
// 5 State, 6 Zip, 7 Phone.
const std::map<std::string, BenchRun>& Runs() {
  static const std::map<std::string, BenchRun> runs = {
      {"verify",
       {[](ScriptedConsole& k, bool) { k.Press(kEnter).Press("x").Press(kEsc); }, VerifyMenu, ""}},
      {"header-create",
       {[](ScriptedConsole& k, bool) { k.Type("c").Press(kEnter); }, [] { AnalyseHeader(); }, ""}},
      // CR-LF, AutoSize without the header, the layout saved for to-delimited.
      {"to-fixed",
       {[](ScriptedConsole& k, bool) {
          k.Press(kEnter).Press(kF3).Press(kEnter);
          Go(k, true);   // the layout, for to-delimited too
          k.Press("x");  // the header name "State" cut to its width 2, told after the run
        },
        ConvertDelimited, ".FMT"}},
      // Quotes where needed, the layout bench.FMT loaded.
      {"to-delimited",
       {[](ScriptedConsole& k, bool) {
          k.Press(kEnter).Press(kF5).Press(kEnter);
          k.Press(kEnter);  // the quotes menu again, after the loading
          Go(k, false);
        },
        ConvertFixed, ""}},
      {"literal",
       {[](ScriptedConsole& k, bool save) {
          k.Type("13,10").Press(kEnter).Type("10");
          Go(k, save);
        },
        [] { TranslateScreen(TranslateMode::kLiterally); }, ".TRL"}},
      {"replace-records",
       {[](ScriptedConsole& k, bool save) {
          k.Type("St.").Press(kEnter).Type("Street");
          Go(k, save);
        },
        [] { TranslateScreen(TranslateMode::kRecords); }, ".TRR"}},
      {"replace-field",
       {[](ScriptedConsole& k, bool save) {
          Down(k, 2);
          k.Press(kEnter);  // field 3
          k.Type("St.").Press(kEnter).Type("Street");
          Go(k, save);
        },
        [] { TranslateScreen(TranslateMode::kFields); }, ".TRF"}},
      // Commas & quotes, spaces both, periods, hyphens.
      {"filter",
       {[](ScriptedConsole& k, bool save) {
          k.Press("1").Press(kEnter);
          k.Press("2").Type("b");
          k.Press("3").Press(kEnter);
          k.Press("4").Press(kEnter);
          Go(k, save);
        },
        [] { EditFilterSettings(1, ".FLR"); }, ".FLR"}},
      // Field 7 as (A) P-S xX.
      {"phone",
       {[](ScriptedConsole& k, bool save) {
          Down(k, 6);
          k.Press(kEnter);
          k.Press("1").Press(kEnter);
          k.Type("(").Press(key::kAltA).Type(") ").Press(key::kAltP).Type("-").Press(key::kAltS);
          k.Type(" x").Press(key::kAltX).Press(kEnter);
          Go(k, save);
        },
        PhoneOperation, ".FLP"}},
      // City (4) receives State (5).
      {"combine",
       {[](ScriptedConsole& k, bool) {
          k.Press("1");
          Down(k, 3);
          k.Press(kEnter);
          k.Press("2");
          Down(k, 4);
          k.Press(kEnter);
          Go(k, false);
        },
        CombineOperation, ""}},
      // Name (1) divided, with bench.SUF and bench.PRE.
      {"divide",
       {[](ScriptedConsole& k, bool save) {
          k.Press(kEnter);
          k.Type("1").Type("LAST").Press(kEnter);
          k.Type("3").Type("L").Press(kEnter);
          k.Type("4").Type("L").Press(kEnter);
          Go(k, save);
        },
        DivideOperation, ".DIV"}},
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
  UseList(StartDir);
  WriteFile(StartDir + "bench.SUF", "JR.\r\nSR.\r\nII\r\nIII\r\nPHD\r\n");
  WriteFile(StartDir + "bench.PRE", "VAN\r\nDER\r\nDE\r\nLA\r\nVON\r\nDI\r\nDU\r\nDEL\r\n");
}

struct OpeningScreen {
  std::string name;
  std::function<void(TimedConsole&)> run;
  size_t wait;  // the wait for a key at which the screen is up: 0 the first
};

// Seconds from the call of each operation until its screen is up and waits
// for a key, on the list as it is (questions before it answered at once).
int TimeScreenOpenings(const std::string& only) {
  const std::vector<OpeningScreen> screens = {
      {"filter records",
       [](TimedConsole& k) {
         k.Press(kEsc);
         EditFilterSettings(1, ".FLR");
       },
       0},
      {"translate fields",
       [](TimedConsole& k) {
         k.Press(kEsc);  // leaves the field picker, which comes up with the screen
         TranslateScreen(TranslateMode::kFields);
       },
       0},
      {"to fixed",
       [](TimedConsole& k) {
         k.Press(kEnter).Press(kEsc);  // CR-LF: then the screen
         ConvertDelimited();
       },
       1},
      {"divide",
       [](TimedConsole& k) {
         k.Press(kEsc);
         DivideOperation();
       },
       0},
  };
  for (const OpeningScreen& screen : screens) {
    if (!only.empty() && screen.name != only) continue;
    TimedConsole keys;
    DrawBackground();  // the background draws the title on the console too
    const Clock::time_point start = Clock::now();
    screen.run(keys);
    if (keys.waits_.size() <= screen.wait) {
      std::fprintf(stderr, "%s: the screen did not come up\n", screen.name.c_str());
      return 1;
    }
    // Scripted keys take no time: all of it is the program's.
    const double s = std::chrono::duration<double>(keys.waits_[screen.wait] - start).count();
    std::printf("%s %.6f\n", screen.name.c_str(), s);
  }
  return 0;
}

}  // namespace
}  // namespace tabrook

int main(int argc, char** argv) {
  using namespace tabrook;
  if (argc != 3 && !(argc == 4 && std::string(argv[2]) == "open")) {
    std::fprintf(stderr, "usage: %s DIR RUN[+save] | DIR open [SCREEN]\n", argv[0]);
    return 2;
  }
  SetUp(argv[1]);
  std::string name = argv[2];
  if (name == "open") return TimeScreenOpenings(argc == 4 ? argv[3] : "");
  const bool save = name.ends_with("+save");
  if (save) name.resize(name.size() - 5);
  const auto run = Runs().find(name);
  if (run == Runs().end()) {
    std::fprintf(stderr, "unknown run %s\n", argv[2]);
    return 2;
  }
  // Saved anew, without the question whether to overwrite it.
  if (save || name == "to-fixed")
    std::remove((StartDir + "bench" + run->second.settings_ext).c_str());
  TimedConsole keys;
  DrawBackground();  // the background draws the title on the console too
  run->second.keys(keys, save);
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
