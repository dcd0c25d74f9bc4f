#pragma once
// The file viewer: a quick look at the beginning of a text file in a window
// of 19 lines of 70 characters, moved over the text with the cursor keys.

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tabrook {

// How much of a file the viewer keeps.
inline constexpr size_t kViewMaxLines = 100;
inline constexpr size_t kViewMaxChars = 10000;

// The first lines of the file, read by the record rules of a list, up to
// kViewMaxLines lines and kViewMaxChars characters in all: the line that
// would pass the character limit is left out with everything after it.
// Never reads more of the file than it keeps (plus one line's worth), so a
// huge file without line ends costs nothing. `lines` is replaced, by what
// was read before a failure too.
FileStatus ReadViewLines(const std::string& path, std::vector<std::string>& lines);

// Shows the file until Esc; a file that cannot be read is told in the
// message box. The help tag is "VIEW_FILE" meanwhile.
void ViewFile(const std::string& path);

}  // namespace tabrook
