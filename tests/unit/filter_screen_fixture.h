#pragma once
// The filter screens on a list in a directory of their own, which is also
// the start directory of their settings files, with a help file that holds
// BAD_STRUCT.

#include <string>

#include "operation_screen_fixture.h"

namespace tabrook {

class FilterScreenTest : public OperationScreenTest {
 protected:
  // The first snapshot at or after `from` whose row shows the text at the
  // column, or -1.
  int Shot(int row, int col, const std::string& text, int from = 0) const {
    int cells = 0;  // the text is UTF-8: one cell per character
    for (char c : text) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    const int to = col + cells - 1;
    for (size_t i = size_t(from); i < keys.snapshots.size(); ++i)
      if (keys.Row(i, row, col, to) == text) return int(i);
    return -1;
  }
};

}  // namespace tabrook
