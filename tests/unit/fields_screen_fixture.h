#pragma once
// The combine and divide screens on a list in a directory of their own,
// which is also the start directory of settings and exception files, with
// a help file that holds BAD_STRUCT.

#include <string>

#include "operation_screen_fixture.h"

namespace tabrook {

class FieldsScreenTest : public OperationScreenTest {
 protected:
  // A row of a snapshot from the column on, trailing blanks dropped; a
  // negative snapshot counts from the last one (-1).
  std::string Text(int shot, int row, int from, int to) const {
    const size_t i = shot < 0 ? keys.snapshots.size() - size_t(-shot) : size_t(shot);
    std::string text = keys.Row(i, row, from, to);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
};

}  // namespace tabrook
