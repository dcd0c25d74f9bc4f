// The tabrook executable: the usage text on plain standard output, otherwise
// the full-screen program on the terminal.

#include <cstdio>
#include <string>
#include <vector>

#include "control/options.h"
#include "control/program.h"
#include "platform/console.h"
#include "platform/standard_streams.h"
#include "platform/terminal_console.h"
#include "screen/fatal.h"

int main(int argc, char** argv) {
  using namespace tabrook;
  // Has to precede anything that opens a file, which could otherwise be given descriptor 0, 1 or
  // 2.
  OpenClosedStandardStreams();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const Options options = ParseOptions(args);
  if (options.version) {
    std::printf("tabrook %s\n", TABROOK_VERSION);
    return 0;
  }
  if (options.usage) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }

  std::unique_ptr<Console> console = OpenTerminalConsole();
  // SetConsole gets a bare pointer while `console` keeps ownership, so both exits clear it before
  // the reset.
  SetConsole(console.get());
  int code = 0;
  try {
    code = RunTabrook(args);
  } catch (const ProgramEnd& end) {
    SetConsole(nullptr);
    // The console is closed before printing so that the message lands on the ordinary terminal.
    console.reset();
    std::printf("%s\n", end.what());
    return 0;
  }
  SetConsole(nullptr);
  console.reset();
  return code;
}
