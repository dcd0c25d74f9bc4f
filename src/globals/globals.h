#pragma once
// The system's shared state: the global settings fixed at start-up, the
// colour roles, the current list and the few flags that screens pass on.
// Nothing else is shared between the subsystems.

#include <cstdint>
#include <string>

namespace tabrook {

// Directories end in "/".
extern std::string StartDir;  // where the program was started; settings live here
extern std::string HelpPath;  // the help file
extern std::string ListPath;  // directory of the current list
extern std::string ListName;  // base name of the current list; empty: none chosen
extern std::string ListExt;   // extension of the current list with its dot, as named
extern std::string HelpTag;   // help topic of the current screen

extern bool FastVideo;
extern int VideoPage;
extern bool ColourDisplay;
extern bool HeaderMenuEnabled;
extern bool OfferBackup;
extern bool SaveHeaderPortion;
extern bool GrowWindows;
extern int ShadowMode;
extern int PrinterPort;
extern bool GraphicsPrinter;
extern int CarriageWidth;
extern int ReadAheadBytes;  // input and output buffers, always equal

// Colour roles: attribute bytes, except WindowFg and WindowBg (colour numbers).
extern int WindowText;
extern int DimText;
extern int HighlightColour;
extern int TitleColour;
extern int BackgroundColour;
extern int TableHighlight;
extern int FoundColour;
extern int AlertColour;
extern int FinishedColour;
extern int WindowFg;
extern int WindowBg;

extern bool FilesChanged;     // set by the shell, read by the list picker
extern bool AsciiToolActive;  // an ASCII tool runs inside the help window

// How the current list's text is shown and typed: as code page 437 bytes, one
// glyph per byte, or as UTF-8 characters (screen/text_form.h). kBytes until a
// list says otherwise.
enum class TextForm { kBytes, kUtf8 };
TextForm ListTextForm();
void SetListTextForm(TextForm form);

// Sets the colour roles for monochrome or colour.
void SetColourScheme(bool colour);
// Puts every global back to its value before start-up (tests start clean).
void ResetGlobals();

}  // namespace tabrook
