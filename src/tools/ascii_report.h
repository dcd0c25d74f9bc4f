#pragma once
// The printed result of a character scan: every byte value with its count,
// in two pages, and a summary of how many different values of each class
// occur in the file.

#include <array>
#include <cstdint>
#include <string>

#include "lists/line_end.h"

namespace tabrook {

// How often each byte value occurs in a file (index = the byte value).
using ByteCounts = std::array<int64_t, 256>;

// The report's bytes as they go to the printer, for the file named
// `file_name`, whose records end in `line_end`. With `graphics` the
// characters 128-255 are printed as they are; otherwise their place stays
// blank.
std::string ScanReport(const ByteCounts& counts, const std::string& file_name, bool graphics,
                       LineEnd line_end);

// Prints the report of the current list on the printer of PrinterPort; a
// printer that is not ready or a job that fails rings and says so in the
// message box.
void PrintScanReport(const ByteCounts& counts, LineEnd line_end);

}  // namespace tabrook
