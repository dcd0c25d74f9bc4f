#pragma once
// The settings of the telephone standardisation as its screen keeps them
// and a ".FLP" settings file stores them: the format's text and the output
// style's name.

#include <array>
#include <span>
#include <string>

#include "filters/phone_format.h"
#include "settings/settings_file.h"

namespace tabrook {

inline constexpr const char* kPhoneExtension = ".FLP";
inline constexpr const char* kHardFormat = "Hard Format";
inline constexpr const char* kSoftFormat = "Soft Format";

struct PhoneSettings {
  PhoneFormat format;  // disabled at start
  int style = 1;       // 1 hard, 2 soft
  std::string style_text = kHardFormat;
};

// Takes the two texts of a settings file: the format (a text that could not
// have been drawn in the format dialog leaves the format disabled, so that a
// run never empties the telephone field, and gives false) and the style
// (hard only for its own name).
bool TakePhoneTexts(PhoneSettings& settings, const std::array<std::string, 2>& texts);

// The two texts of a ".FLP" file taken as they are, or why not: a format
// that could not have been drawn in the format dialog (line 1), a style
// other than the two (line 2).
SettingsRefusal CheckPhoneTexts(std::span<std::string> texts);

}  // namespace tabrook
