#include "control/program.h"

#include "control/main_menu.h"
#include "control/opening_screen.h"
#include "control/options.h"
#include "globals/globals.h"
#include "lists/switch_list.h"
#include "platform/process.h"
#include "screen/background.h"
#include "screen/menu_table.h"
#include "screen/primitives.h"
#include "screen/windows.h"
#include "tools/ascii_tools.h"
#include "tools/help.h"
#include "tools/help_path.h"

namespace tabrook {

namespace {

void ClearScreen() {
  PrintRepeat(' ', 2000, 1, 1, 7);
}

// Up to the colour scheme and the window switches: what the opening screen
// may rely on.
void ApplyScreenSettings(const Options& o) {
  ResetGlobals();
  ResetStacks();
  InstallHelp();
  SetBlink(false);
  StartDir = WorkingDirectory();
  ClearScreen();
  FastVideo = !o.snow_check;
  VideoPage = 0;
  HelpPath = LocateHelpFile(StartDir);
  HeaderMenuEnabled = !o.no_header_menu;
  SetColourScheme(o.colour);
  GrowWindows = o.grow;
}

// The printer, the files and the help tag.
void ApplyRunSettings(const Options& o) {
  PrinterPort = o.printer_port;
  GraphicsPrinter = o.graphics_printer;
  SaveHeaderPortion = o.save_header;
  ReadAheadBytes = o.read_ahead;
  OfferBackup = o.offer_backup;
  CarriageWidth = o.carriage_width;
  HelpTag = "MAIN";
}

}  // namespace

void ApplyStartupSettings(const std::vector<std::string>& args) {
  const Options o = ParseOptions(args);
  ApplyScreenSettings(o);
  ApplyRunSettings(o);
}

int RunTabrook(const std::vector<std::string>& args) {
  const Options o = ParseOptions(args);
  ApplyScreenSettings(o);
  if (!o.quick) ShowOpeningScreen();
  ApplyRunSettings(o);
  LoadMenuTable();
  InstallAsciiTools();
  DrawBackground();

  ListPath = StartDir;
  ListName.clear();
  SwitchList();
  DrawBackground();
  // Without a list there is nothing to work on: the session ends at once.
  if (!ListName.empty()) MainMenu();

  SetBlink(true);
  ClearScreen();
  return 0;
}

}  // namespace tabrook
