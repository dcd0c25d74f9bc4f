#pragma once
// The file picker: the files of one directory that match a mask, sorted by
// name in up to three columns of 13, with a highlight moved by Up and Down
// and first letters. With directory change allowed the SWITCH menu comes
// first and offers "Change To:" as well.

#include <string>

namespace tabrook {

// The picker shows at most this many files; one more brings up the
// "MAXIMUM_FILES" help topic and the rest are left out.
constexpr int kPickerFiles = 39;

struct FileChoice {
  std::string name;       // the chosen file without its final extension; empty: none
  std::string extension;  // that extension with its dot, as the file names it
  bool cancelled = true;  // true exactly when no file was chosen
};

// Lets the user pick a file of `directory` (absolute, ending in "/") that
// matches `mask` ("*" + extension, any case). F1 shows the topic `tag`.
// `directory` comes back changed when the user changed it.
FileChoice ChooseFile(const std::string& title, const std::string& tag, const std::string& mask,
                      std::string& directory, bool allow_directory_change);

// The directory the picker shows: while a picker is open the one it shows
// (the settings pickers show the start directory), else the current list's,
// which the list picker shows next (the start directory before a list is
// chosen).
std::string PickerDirectory();

// The "Change To: " prompt below the picker. The typed directory keeps its
// case, may start with "~", and a relative one is taken from `directory`.
// When it exists it becomes `directory` (absolute, one final "/") and the
// result is true; a missing one rings the bell and changes nothing. The
// caller redraws the screen.
bool ChangeDirectory(std::string& directory);

}  // namespace tabrook
