#pragma once
// Topic sources: the readable texts from which the help file is built, one
// file per tag, in UTF-8 (plain ASCII is UTF-8 too).

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace tabrook {

// Converts a topic source to code page 437 lines. Line ends may be LF or
// CR-LF; blanks at the ends of lines and empty lines at the end are dropped.
// A failure says what is wrong and on which line (a tab, a control
// character, invalid UTF-8, a character code page 437 lacks).
Status TopicSourceLines(std::string_view utf8, std::vector<std::string>& lines);

}  // namespace tabrook
