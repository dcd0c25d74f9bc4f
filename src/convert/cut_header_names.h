#pragma once
// The names of a header record that a conversion to fixed records cuts: the
// first record of the list split into as many fields as there are widths.

#include <span>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tabrook {

// One text for each name of the current list's first record that its width
// cuts (`the header name "Note" of field 3 is cut to "No" (width 2)`), the
// cut falling before a character in UTF-8 text as the run cuts it.
FileStatus CutHeaderNames(std::span<const int> widths, bool utf8, std::vector<std::string>& cut);

}  // namespace tabrook
