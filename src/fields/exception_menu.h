#pragma once
// The menu behind a divide setting for an exception word list: load a
// list for the divide, edit or create a list file, or divide without one.

#include <string>
#include <vector>

namespace tabrook {

// The setting's text while no list is in use.
inline constexpr const char* kDisabled = "*DISABLED*";

// What one exception setting works on.
struct ExceptionSetting {
  std::string menu;   // "SUFFIX_EXCEPTION" or "PREFIX_EXCEPTION"
  std::string title;  // the editor's title
  std::string ext;    // ".SUF" or ".PRE"
};

// Runs the menu until a list is loaded, the setting is disabled or Esc.
// `list` and `shown` (the file's base name or kDisabled) change only by
// Load and Disable.
void ExceptionMenu(const ExceptionSetting& setting, std::vector<std::string>& list,
                   std::string& shown);

}  // namespace tabrook
