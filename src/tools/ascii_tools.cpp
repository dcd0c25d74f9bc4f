/*
 * Hands the help window its two tools, filled in by position: chart, then scan.
 */
#include "tools/ascii_tools.h"

#include "tools/ascii_scan.h"
#include "tools/ascii_tables.h"
#include "tools/help.h"

namespace tabrook {

void InstallAsciiTools() {
  SetHelpAsciiTools({ShowAsciiChart, ScanListCharacters});
}

}  // namespace tabrook
