#include "control/program.h"

#include "control/background.h"
#include "control/globals.h"
#include "control/options.h"
#include "platform/process.h"
#include "screen/primitives.h"
#include "screen/windows.h"

namespace tabrook {

void ApplyStartupSettings(const std::vector<std::string>& args) {
  ResetGlobals();
  ResetStacks();
  SetBlink(false);
  StartDir = WorkingDirectory();
  const Options o = ParseOptions(args);
  FastVideo = !o.snow_check;
  VideoPage = 0;
  HelpPath = StartDir + "TABROK.HLP";
  HeaderMenuEnabled = !o.no_header_menu;
  SetColourScheme(o.colour);
  GrowWindows = o.grow;
  PrinterPort = o.printer_port;
  GraphicsPrinter = o.graphics_printer;
  SaveHeaderPortion = o.save_header;
  ReadAheadBytes = o.read_ahead;
  OfferBackup = o.offer_backup;
  CarriageWidth = o.carriage_width;
  HelpTag = "MAIN";
}

int RunTabrook(const std::vector<std::string>& args) {
  ApplyStartupSettings(args);
  DrawBackground();
  ListPath = StartDir;
  ListName.clear();
  WaitKey();
  SetBlink(true);
  return 0;
}

}  // namespace tabrook
