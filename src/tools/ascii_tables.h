#pragma once
// The ASCII tables: all 256 byte values in four pages of 64, each with its
// screen character and, for control characters, the key that types it.
// The chart shows them plainly; the scan result marks the values found in
// the current list and can print the counts.

#include <string>

#include "tools/ascii_report.h"

namespace tabrook {

enum class AsciiMode { kChart = 1, kScan = 2 };

// The first value of the page shown last (0, 64, 128 or 192): the chart
// opens there again; the scan result always opens on the first page.
extern int TablePage;

// Shows the tables until Esc; PgUp/PgDn (and Up/Down) turn the pages, F1
// shows help, 'P' prints the counts in scan mode. `counts` and the scanned
// list's `line_end` (for the printed summary) are read only in scan mode.
// The screen and HelpTag come back as they were.
void ShowAsciiTables(AsciiMode mode, const ByteCounts& counts, LineEnd line_end);
// The chart alone, as the help window starts it.
void ShowAsciiChart();

// Draws the empty frame of the tables into the screen image and shows it.
void DrawTableFrame();
// Row 25 of the screen image: blanks with the text centred, in HighlightColour.
void ImageHelpLine(const std::string& text);

}  // namespace tabrook
