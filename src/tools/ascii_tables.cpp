/*
 * Pages through the byte values on screen in two modes that share the same drawing and key loop.
 * ShowAsciiTables saves the screen, draws the title bar and help line, then calls DrawPage once
 * and again after each page turn. DrawPage has the frame drawn anew and fills it with the 64
 * values from TablePage on. Output collects in a screen image that ShowImage brings to the screen.
 */
#include "tools/ascii_tables.h"

#include "globals/globals.h"
#include "platform/console.h"
#include "screen/background.h"
#include "screen/help.h"
#include "screen/primitives.h"
#include "screen/scoped_help_tag.h"
#include "screen/windows.h"
#include "tools/ascii_names.h"

namespace tabrook {

int TablePage = 0;

namespace {

constexpr int kPageValues = 64;
constexpr int kLastPage = 192;
constexpr int kFirstValueRow = 7;
const int kSeparatorColumns[] = {22, 41, 60};

// Right-aligns the number in three columns, so 7 gets two blanks in front. The text must not be
// longer than three characters, or the unsigned subtraction would wrap to a huge blank count.
std::string ThreeDigits(int v) {
  std::string text = std::to_string(v);
  return std::string(3 - text.size(), ' ') + text;
}

void DrawPage(AsciiMode mode, const ByteCounts& counts) {
  DrawTableFrame();
  if (mode == AsciiMode::kChart)
    PrintImage("A S C I I   C H A R T", 3, 31, TableHighlight);
  else
    PrintImage("ASCII VALUES CONTAINED IN FILE", 3, 27, TableHighlight);
  for (int k = 0; k < 4; ++k) {
    // The four column groups start at 5, 24, 43 and 62. With TablePage 64, k = 2 and i = 3, v is
    // 99 and stands in row 10 at column 43.
    const int x = 5 + 19 * k;
    for (int i = 0; i < 16; ++i) {
      const int v = TablePage + 16 * k + i;
      const int row = kFirstValueRow + i;
      const bool found = mode == AsciiMode::kScan && counts[size_t(v)] != 0;
      const int attr = found ? FoundColour : TableHighlight;
      PrintImage(ThreeDigits(v), row, x, attr);
      PrintImage(std::string(1, char(v)), row, x + 6, attr);
      const std::string_view name = KeyName(v);
      if (!name.empty()) PrintImage(std::string(name), row, x + 10, attr);
    }
  }
  // DrawTableFrame has already shown the empty frame; this shows the values added to the same
  // image.
  ShowImage();
}

std::string TablesHelpText(AsciiMode mode) {
  std::string text = "PgUp or PgDn for Next Table" + std::string(35, ' ') + "Esc to Quit";
  if (mode == AsciiMode::kScan) {
    const std::string hard_copy = "'P' For Hard Copy";
    // Overwrites 17 of the 35 blanks, offsets 39 to 55, so the text keeps its 73 characters and is
    // centred alike in both modes.
    text.replace(39, hard_copy.size(), hard_copy);
  }
  return text;
}

}  // namespace

void ImageHelpLine(const std::string& text) {
  PrintImage(std::string(80, ' '), 25, 1, HighlightColour);
  PrintImage(text, 25, CentredColumn(int(text.size())), HighlightColour);
}

void DrawTableFrame() {
  CaptureImage();
  int fg, bg;
  SplitAttr(TableHighlight, fg, bg);
  const int inverse = MakeAttr(bg, fg);
  ImageWindow(3, 4, 22, 78, 1, fg, bg, 0, 0, 0, "");
  for (int col : kSeparatorColumns)
    for (int row = 5; row <= 22; ++row) PrintImage("\xB3", row, col, TableHighlight);
  // The rules come after the vertical bars so that the junction characters replace the bars where
  // they cross. The 76 dashes reach from column 4 to 79, so the right-hand junction must follow
  // them too.
  for (int row : {4, 6}) {
    PrintImage(std::string(76, '\xC4'), row, 4, TableHighlight);
    for (int col : kSeparatorColumns)
      PrintImage(row == 4 ? "\xC2" : "\xC5", row, col, TableHighlight);
    PrintImage("\xC3", row, 3, TableHighlight);
    PrintImage("\xB4", row, 79, TableHighlight);
  }
  for (int col : kSeparatorColumns) PrintImage("\xC1", 23, col, TableHighlight);
  for (int col : {4, 23, 42, 61}) PrintImage(" Dec  Chr  Keys   ", 5, col, inverse);
  ShowImage();
}

void ShowAsciiTables(AsciiMode mode, const ByteCounts& counts, LineEnd line_end) {
  if (mode == AsciiMode::kScan) TablePage = 0;
  pushscr();
  DimScreen();
  const ScopedHelpTag tag(mode == AsciiMode::kChart ? "SHOW_ASCII" : "FILE_ASCII");
  DrawTitleBar();
  CaptureImage();
  ImageHelpLine(TablesHelpText(mode));
  ShowImage();
  DrawPage(mode, counts);

  for (;;) {
    const std::string k = WaitKey();
    if (k == std::string(1, key::kEsc)) break;
    if (k == "p" || k == "P") {
      if (mode == AsciiMode::kScan) PrintScanReport(counts, line_end);
      continue;
    }
    switch (ScanCode(k)) {
      case key::kDown:
      case key::kPgDn:
        // Together with the check for PgUp this keeps TablePage at 0, 64, 128 or 192. The highest
        // value drawn is then 192 + 48 + 15 = 255, the last valid index into the counts.
        if (TablePage < kLastPage) {
          TablePage += kPageValues;
          DrawPage(mode, counts);
        }
        break;
      case key::kUp:
      case key::kPgUp:
        if (TablePage > 0) {
          TablePage -= kPageValues;
          DrawPage(mode, counts);
        }
        break;
      case key::kF1:
        ShowHelp(HelpTag);
        break;
      default:
        break;
    }
  }
  popscr();
}

void ShowAsciiChart() {
  ShowAsciiTables(AsciiMode::kChart, ByteCounts{}, LineEnd::kCrLf);
}

}  // namespace tabrook
