/*
 * Holds the program-wide paths, options and colours, and gives them their starting values. Until
 * ResetGlobals runs, the strings are empty and the numbers and flags zero or false. It sets most
 * values itself and leaves the colours, ColourDisplay and ShadowMode to SetColourScheme.
 */
#include "globals/globals.h"

namespace tabrook {

std::string StartDir;
std::string HelpPath;
std::string ListPath;
std::string ListName;
std::string ListExt;
std::string HelpTag;

bool FastVideo;
int VideoPage;
bool ColourDisplay;
bool HeaderMenuEnabled;
bool OfferBackup;
bool SaveHeaderPortion;
bool GrowWindows;
int ShadowMode;
int PrinterPort;
bool GraphicsPrinter;
int CarriageWidth;
int ReadAheadBytes;

int WindowText;
int DimText;
int HighlightColour;
int TitleColour;
int BackgroundColour;
int TableHighlight;
int FoundColour;
int AlertColour;
int FinishedColour;
int WindowFg;
int WindowBg;

bool FilesChanged;
bool AsciiToolActive;

namespace {
// Private to this file, so it changes only through SetListTextForm.
TextForm list_form = TextForm::kBytes;
}  // namespace

TextForm ListTextForm() {
  return list_form;
}

void SetListTextForm(TextForm form) {
  list_form = form;
}

void SetColourScheme(bool colour) {
  ColourDisplay = colour;
  if (colour) {
    // The text colour is background times 16 plus foreground: 1 * 16 + 15 = 31 here, and 0 * 16 +
    // 15 = 15 in the other scheme. Change WindowText, WindowFg and WindowBg together.
    WindowText = 31;
    DimText = 23;
    HighlightColour = 241;
    TitleColour = 244;
    BackgroundColour = 8;
    TableHighlight = 159;
    FoundColour = 252;
    AlertColour = 79;
    FinishedColour = 47;
    WindowFg = 15;  // the colours of WindowText
    WindowBg = 1;
    ShadowMode = -2;
  } else {
    WindowText = 15;
    DimText = 7;
    HighlightColour = 112;
    TitleColour = 112;
    BackgroundColour = 0;
    TableHighlight = 112;
    FoundColour = 15;
    AlertColour = 15;
    FinishedColour = 15;
    WindowFg = 15;
    WindowBg = 0;
    ShadowMode = 0;
  }
}

void ResetGlobals() {
  SetListTextForm(TextForm::kBytes);
  // Set before HelpPath and ListPath, which are built from it.
  StartDir = std::string(1, '/');
  HelpPath = StartDir + "TABROK.HLP";
  ListPath = StartDir;
  ListName.clear();
  ListExt = ".TXT";
  HelpTag = "MAIN";
  FastVideo = true;
  VideoPage = 0;
  HeaderMenuEnabled = true;
  OfferBackup = false;
  SaveHeaderPortion = false;
  GrowWindows = false;
  PrinterPort = 1;
  GraphicsPrinter = false;
  CarriageWidth = 80;
  ReadAheadBytes = 512;
  FilesChanged = false;
  AsciiToolActive = false;
  SetColourScheme(false);
}

}  // namespace tabrook
