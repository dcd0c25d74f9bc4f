/*
 * Shows a help topic in a paged window and starts the tools reachable from there. InstallHelp
 * registers ShowHelpWindow, which loads the topic once and then runs a key loop that turns pages,
 * prints, or hands over to the shell or an ASCII tool. Error texts travel in the same Topic as
 * real help, but with n left at 0. AsciiToolActive is shared with the tools' own help windows and
 * keeps a tool from being started inside another.
 */
#include "tools/help.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "globals/globals.h"
#include "lists/list_picker.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "screen/message.h"
#include "screen/primitives.h"
#include "screen/windows.h"
#include "tools/help_file.h"

namespace tabrook {

namespace {

constexpr int kPageLines = 15;
constexpr int kFirstTextRow = 6;
constexpr int kTextColumn = 8;
constexpr int kBottomRow = 22;

HelpAsciiTools ascii_tools;

struct Topic {
  // Holds kHelpMaxLines entries from the start, unused ones empty, so ShowPage can read past n as
  // long as it stays below that limit.
  std::vector<std::string> lines = std::vector<std::string>(kHelpMaxLines);
  int n = 0;  // lines that belong to the topic; 0 when it was not found
};

// A text of blanks only becomes empty: find_last_not_of returns npos, and npos + 1 wraps to 0.
std::string WithoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The size limit is checked before anything is read. An empty file counts as a failure, just like
// a missing one.
bool ReadHelpFile(std::string& bytes) {
  if (!CheckSmallFile(HelpPath, kHelpFileMaxBytes).ok()) return false;
  std::ifstream in(HelpPath, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !bytes.empty();
}

// Does not fail: when the file or the tag is missing, the explanation itself is put into the
// lines. Since n stays 0 then, the window shows the text but offers no next page.
Topic LoadTopic(const std::string& tag) {
  Topic topic;
  const std::string shown = WithoutTrailingBlanks(tag);
  std::string file;
  if (!ReadHelpFile(file)) {
    topic.lines[1] = "ERROR: Help file not found";
    topic.lines[3] = "The TABROK.HLP file and TB.EXE files must be in the same";
    topic.lines[4] = "directory.";
    topic.lines[6] = "Please copy them into the same directory or reinstall the";
    topic.lines[7] = "Tabrook program files from your original disk.";
    topic.lines[9] = "Refer to the Installation chapter in your manual.";
    topic.lines[11] = "(Looking for HelpTag :" + shown + ")";
    return topic;
  }
  std::vector<std::string> lines;
  if (!FindHelpTopic(file, tag, lines)) {
    topic.lines[1] = "ERROR: HelpTag " + shown + " not found";
    return topic;
  }
  topic.n = int(lines.size());
  // FindHelpTopic returns at most kHelpMaxLines lines, so i stays within the preset vector.
  for (int i = 0; i < topic.n; ++i) topic.lines[i] = std::move(lines[i]);
  return topic;
}

// Used both for the label on the bottom line and for the key itself, so that F2 does nothing where
// it is not offered.
bool ChartOffered() {
  return ascii_tools.chart && !AsciiToolActive;
}
bool ScanOffered() {
  return ascii_tools.scan && !AsciiToolActive && !ListName.empty();
}

void DrawFrame() {
  int fg, bg;
  SplitAttr(TableHighlight, fg, bg);
  ImageWindow(4, 6, 21, 74, 1, fg, bg, GrowWindows, ShadowMode, 0, "");
  PrintImage("Help at Your Finger Tips", 4, 29, TableHighlight);
  PrintImage("\xC3" + std::string(69, '\xC4') + "\xB4", 5, 5, TableHighlight);

  // The labels are laid over a full row of bars, which remain visible between them as separators.
  // A tool that is not offered leaves blanks of its label's width, 16 or 15, so the row keeps its
  // layout.
  PrintImage(std::string(80, '\xB3'), 25, 1, HighlightColour);
  PrintImage(" Enter to Continue ", 25, 1, HighlightColour);
  PrintImage(ChartOffered() ? " F2 ASCII Chart " : std::string(16, ' '), 25, 21, HighlightColour);
  PrintImage(ScanOffered() ? " F3 ASCII Scan " : std::string(15, ' '), 25, 38, HighlightColour);
  PrintImage(" 'P' Hard Copy ", 25, 54, HighlightColour);
  PrintImage(" F9 Shell  ", 25, 70, HighlightColour);
}

void ShowPage(const Topic& topic, int top) {
  for (int i = 0; i < kPageLines; ++i) {
    const int row = kFirstTextRow + i;
    const int index = top + i;
    // Blanks the row first, or a shorter line would leave the end of the previous page's line
    // standing.
    PrintImage(std::string(kHelpLineWidth, ' '), row, kTextColumn, TableHighlight);
    // Scrolling by single lines can bring the last line to the top. With 55 lines and top = 54,
    // index runs up to 68, beyond the vector.
    if (index < kHelpMaxLines) PrintImage(topic.lines[index], row, kTextColumn, TableHighlight);
  }
  // Redrawing the whole border removes the PgUp and PgDn labels of the previous page before those
  // that still apply are added.
  PrintImage("\xC0" + std::string(69, '\xC4') + "\xD9", kBottomRow, 5, TableHighlight);
  if (top + kPageLines < topic.n)
    PrintImage(" PgDn or \x19 for NEXT ", kBottomRow, 51, HighlightColour);
  if (top > 0) PrintImage(" PgUp or \x18 for PRIOR ", kBottomRow, 10, HighlightColour);
  ShowImage();
}

// A print that cannot go out rings and says why; the help window stays.
void Refuse(const std::string& why) {
  TheConsole().Bell();
  ShowMessage(why);
}

// Prints the whole topic rather than the visible page, with a margin of nine blanks, and ends with
// a form feed to eject the sheet.
void PrintTopic(const Topic& topic) {
  if (!PrinterReady(PrinterPort)) {
    Refuse("Printer Not Ready");
    return;
  }
  std::string bytes;
  for (int i = 0; i < topic.n; ++i) bytes += std::string(9, ' ') + topic.lines[i] + "\r\n";
  bytes += '\f';
  const Status printed = PrintBytes(bytes);
  if (!printed.ok()) Refuse("Not printed: " + printed.why);
}

void RunShell() {
  int fg, bg;
  SplitAttr(TableHighlight, fg, bg);
  pushscr();
  PrintRepeat(' ', kScreenCells, 1, 1, 7);
  OpenWindow(2, 2, 4, 61, 2, fg, bg, GrowWindows, 0, 0, "");
  PrintAt("Type 'EXIT' to return to Tabrook ...", 2, 3, TableHighlight);
  PrintAt("CAUTION: DO NOT turn off or reboot the computer without", 3, 3, TableHighlight);
  PrintAt("returning to Tabrook and choosing Quit at the Main Menu!", 4, 3, TableHighlight);
  // The console leaves the full screen for the shell and takes it back,
  // the cursor with it.
  TheConsole().RunShell(PickerDirectory());
  // Commands run in the shell may have changed files, so this is set whatever happened there.
  FilesChanged = true;
  popscr();
}

// Runs an ASCII tool inside the help window; a help window it opens in turn
// offers neither tool.
void RunAsciiTool(void (*tool)()) {
  AsciiToolActive = true;
  tool();
  // The tool has drawn its own screens into the image. Capturing the screen it leaves behind gives
  // the next ShowPage the help window to draw on again.
  CaptureImage();
  AsciiToolActive = false;
}

// The screen is pushed before it is dimmed, so popscr brings it back undimmed. The capture follows
// the dimming because the frame is drawn over the dimmed picture.
void ShowHelpWindow(const std::string& tag) {
  pushscr();
  DimScreen();
  CaptureImage();
  DrawFrame();
  const Topic topic = LoadTopic(tag);
  int top = 0;
  ShowPage(topic, top);

  for (;;) {
    const std::string k = WaitKey();
    if (k == std::string(1, key::kEnter) || k == std::string(1, key::kEsc)) break;
    if (k == "p" || k == "P") {
      PrintTopic(topic);
      continue;
    }
    switch (ScanCode(k)) {
      case key::kPgDn:
        // With 40 lines top goes from 0 to 15 to 30 and stops, as 30 + 15 is no longer below 40.
        if (top + kPageLines < topic.n) ShowPage(topic, top += kPageLines);
        break;
      case key::kDown:
        if (top + 1 < topic.n) ShowPage(topic, top += 1);
        break;
      case key::kPgUp:
        // Stops at the first line: from top = 7, reached with the Down key, a page back gives 0
        // and not -8.
        top = top - kPageLines < 0 ? 0 : top - kPageLines;
        ShowPage(topic, top);
        break;
      case key::kUp:
        if (top > 0) ShowPage(topic, top -= 1);
        break;
      case key::kF2:
        if (ChartOffered()) RunAsciiTool(ascii_tools.chart);
        break;
      case key::kF3:
        if (ScanOffered()) RunAsciiTool(ascii_tools.scan);
        break;
      case key::kF9:
        RunShell();
        break;
      default:
        break;
    }
  }
  popscr();
}

}  // namespace

void SetHelpAsciiTools(const HelpAsciiTools& tools) {
  ascii_tools = tools;
}

void InstallHelp() {
  SetHelpWindow(ShowHelpWindow);
}

}  // namespace tabrook
