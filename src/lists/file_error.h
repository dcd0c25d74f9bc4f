#pragma once
// How a failed file operation is told to the user: one line naming the file
// and the reason, in the message box; and what a run had to leave out.

#include <string>

#include "platform/file_system.h"

namespace tabrook {

// The longest text that the message box holds within its border.
inline constexpr size_t kMessageWidth = 50;

// "Cannot write names.$$$: No space left on device"; a long file name is
// shortened with a "~" so that the line fits the message box.
std::string FileErrorText(const FileStatus& status);

// The same line with the file's whole name, for a line of text outside the
// screen: "Cannot write /lists/names.$$$: No space left on device".
std::string FileErrorLine(const FileStatus& status);

// Shows FileErrorText in the message box and waits for a key.
void ReportFileError(const FileStatus& status);
// Shows another line of the same kind (a file that cannot be used, and why).
void ReportFileText(const std::string& text);

// Shows what a finished run had to leave out in the message box, and waits
// for a key.
void ReportRunNotice(const std::string& text);

}  // namespace tabrook
