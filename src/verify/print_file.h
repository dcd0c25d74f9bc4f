#pragma once
// Printing a text file in pages of 60 lines, each under a heading with the
// file's name, the time, the date and the page number; the heading's right
// items keep to the right edge of wider carriages.

#include <ctime>
#include <string>

namespace tabrook {

inline constexpr int kPrintPageLines = 60;

// Prints the file on the printer of the printer option, with the carriage
// width of the width option; Esc stops after the current line. FINISHED or
// ABORTED tells the end; a printer that cannot take the job is told in the
// message box and nothing is printed.
void PrintFile(const std::string& path);

// Dims the screen (saved first; the caller restores it) and shows the text
// in a small window, with "Working... Press Esc to Abort" on the help line.
void ShowWorking(const std::string& text);

// The clock for the headings: the local time unless a test sets another
// (nullptr puts the local time back).
using PrintClock = std::tm (*)();
void SetPrintClock(PrintClock clock);

}  // namespace tabrook
