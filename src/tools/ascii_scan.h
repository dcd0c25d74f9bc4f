#pragma once

#include <string_view>

#include "tools/ascii_report.h"

namespace tabrook {

// Adds every byte of the block to its count.
void CountBytes(std::string_view block, ByteCounts& counts);

// Counts the bytes of the current list, 4096 at a time with the number done
// on the screen, then shows the ASCII tables with the values found. Esc
// during the count aborts it (ABORTED, no tables); a file that cannot be
// read is told in the message box.
void ScanListCharacters();

}  // namespace tabrook
