/*
 * Checks the values of a divide setup and turns them into what the divider works with. A loaded
 * set is refused at its first unfit value; a set that is taken has its texts brought into line
 * with the direction and the word lists actually in force.
 */
#include "fields/divide_settings.h"

#include "fields/exception_menu.h"
#include "settings/settings_file.h"

namespace tabrook {

bool FitDivideName(std::string_view name) {
  return !name.empty() && name.find_first_of(",\" ") == std::string_view::npos;
}

bool FitExceptionName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

SettingsRefusal CheckDivideValues(std::span<std::string> values) {
  if (!FitDivideName(values[kDivideName]))
    return SettingsRefusal{1, "no field name (one without blanks, commas and double quotes)"};
  const std::string& direction = values[kDivideDirection];
  if (direction != kRightToLeftText && direction != kLeftToRightText)
    return SettingsRefusal{2, std::string("no search direction (\"") + kRightToLeftText +
                                  "\" or \"" + kLeftToRightText + "\")"};
  // The enum counts from 0 and the refusal from 1, so an unfit suffix file name is reported as 3
  // and a prefix one as 4.
  for (const DivideValue file : {kDivideSuffixFile, kDividePrefixFile})
    if (values[file] != kDisabled && !FitExceptionName(values[file]))
      return SettingsRefusal{int(file) + 1, "no name of a word list file"};
  return {};
}

void TakeDivideValues(DivideValues& values, const std::string& previous_name,
                      DivideDirection& direction) {
  if (!FitDivideName(values[kDivideName])) values[kDivideName] = previous_name;
  if (values[kDivideDirection] == kRightToLeftText) direction = DivideDirection::kRightToLeft;
  if (values[kDivideDirection] == kLeftToRightText) direction = DivideDirection::kLeftToRight;
  values[kDivideDirection] =
      direction == DivideDirection::kRightToLeft ? kRightToLeftText : kLeftToRightText;
}

Status TakeExceptionFile(std::string& setting, const std::string& ext,
                         std::vector<std::string>& list, const ItemsReader& read) {
  list.clear();
  if (setting == kDisabled) return {};
  // The path is built before the setting can be overwritten, as the failure text needs it.
  const std::string path = SettingsFilePath(setting, ext);
  // The name is tested first, so `read` is never called for an unfit one.
  if (FitExceptionName(setting) && read(path, list)) return {};
  setting = kDisabled;
  return Failure(path + " cannot be read");
}

}  // namespace tabrook
