#pragma once
// Settings files: the set-up of an operation saved under a name of the
// user's choice and loaded again later. A settings file stands in the start
// directory, named by the user (1 to 8 characters) with the operation's
// extension, and holds one value per line, each enclosed in double quotes
// and followed by CR-LF, in the order the operation gives them.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace tabrook {

// -1 when the base name is unfit for a settings file: empty, longer than 8
// characters, or holding a blank, a double quote or one of *?./\[]:|<>+=;,
// (the extension is always the operation's own); 0 when it is fit.
int IsBadFileName(std::string_view name);

// The file of that base name in the start directory: one that exists with
// the extension in any case, else the name with the extension in upper case.
std::string SettingsFilePath(const std::string& base, const std::string& ext);

// Asks for a base name in the "Save to File:" prompt until a fit one is
// typed (an unfit one buzzes and is asked again) and, with
// ask_before_overwrite, the user has agreed in the menu `menu_key` to
// replace a file of that name ("Keep" asks for another name). F1 shows
// the topic `tag`. Gives -1 after Esc, else 0 with the name in `name`.
// The screen and HelpTag are left as they were.
int AskSettingsFileName(const std::string& ext, const std::string& tag, bool ask_before_overwrite,
                        const std::string& menu_key, std::string& name);

// The line that holds a value, without its CR-LF.
std::string SettingsLine(std::string_view value);
// The value a line holds: the text between its first and its last double
// quote, so that a value holding a double quote reads back whole; after a
// lone double quote the rest of the line; a line without one as it is.
std::string_view SettingsValue(std::string_view line);

// Whether a loaded settings file is taken, or why not: the line of the
// value that does not fit (1-based) and what is wrong with it; a Status
// with the line. A value is taken whole as the file holds it, or the file
// is refused: never a different value.
struct SettingsRefusal {
  int line = 0;  // 0: the values are taken
  std::string why;

  bool ok() const { return line == 0; }
};
// Looks at the values a file gave, in place; an operation may turn them
// into the form its screen keeps them in (the same value, another
// spelling).
using SettingsCheck = std::function<SettingsRefusal(std::span<std::string> values)>;
// "NAMES.TRR line 3: why"
std::string SettingsRefusalText(const std::string& file, const SettingsRefusal& refusal);
// A line past the operation's values that holds more than blanks: the file
// was written for something else, or its last values would go unread.
SettingsRefusal SurplusLineRefusal(int line, size_t values);

// Writes the values to the file, replacing it in one step: a failure
// leaves the old file as it was. The error names `path`.
FileStatus WriteSettingsFile(const std::string& path, std::span<const std::string> values);
// Reads values.size() values from the file's first lines; lines the file
// lacks give empty values. Lines may end in CR-LF, LF or CR. On a failure
// the values stay as they were. `surplus_line`, when given, gets the
// number of the first line past the values that holds more than blanks, or 0.
FileStatus ReadSettingsFile(const std::string& path, std::span<std::string> values,
                            int* surplus_line = nullptr);

// The user's save (F6) of the values under a name asked for: -1 when
// nothing was written (Esc, or a failure, which the message box tells),
// else 0.
int SaveSettings(const std::string& ext, std::span<const std::string> values);
// The user's load (F5): picks a settings file of the extension in the start
// directory and reads the values from it. A file with a surplus line, or
// whose values `check` refuses, is told in a message box naming the file and
// the line, and nothing is loaded. -1 when nothing was loaded (the values
// stay), else 0. The screen and HelpTag are left as they were.
int LoadSettings(const std::string& ext, std::span<std::string> values,
                 const SettingsCheck& check = {});

}  // namespace tabrook
