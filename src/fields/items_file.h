#pragma once
// Exception word lists ("items files"): one item per line in the start
// directory, ".SUF" for suffix words and ".PRE" for prefix words. Reading
// takes the file as values separated by line ends and commas, so a file
// written elsewhere with several words on a line is read too.

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace tabrook {

inline constexpr const char* kSuffixExt = ".SUF";
inline constexpr const char* kPrefixExt = ".PRE";

// Appends the values of one line: blanks before a value are skipped; a
// value starting with a double quote runs to the next double quote (what
// follows it up to the next comma is dropped), any other value runs to the
// next comma or the line's end. A line with nothing but blanks has none.
void AppendLineValues(std::string_view line, std::vector<std::string>& values);

// Reads the file's values into `items` (replaced only when the whole file
// was read), with nothing shown.
FileStatus ReadItemsValues(const std::string& path, std::vector<std::string>& items);

// -1 when the file exists: its values replace `items` (one entry per value),
// with "LOADING..." on the help line meanwhile. 0 when it does not exist, or
// cannot be read (which the message box tells); `items` stays then.
int ReadItemsFile(const std::string& path, std::vector<std::string>& items);

// Lets the user pick an items file of the extension in the start directory
// and reads it. Gives the cancelled flag: -1 when nothing was read. `name`
// gets the chosen base name (empty when none).
int LoadItemsFile(const std::string& ext, std::vector<std::string>& items, std::string& name);

// Writes the non-empty items, one per line, in their order. The file is
// replaced in one step, so a failed write leaves the old one whole.
FileStatus WriteItemsFile(const std::string& path, const std::vector<std::string>& items);

}  // namespace tabrook
