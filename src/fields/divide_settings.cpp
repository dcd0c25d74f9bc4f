#include "fields/divide_settings.h"

#include "fields/exception_menu.h"
#include "settings/settings_file.h"

namespace tabrook {

bool FitDivideName(std::string_view name) {
  return !name.empty() && name.find_first_of(",\" ") == std::string_view::npos;
}

void TakeDivideValues(DivideValues& values, const std::string& previous_name,
                      DivideDirection& direction) {
  if (!FitDivideName(values[kDivideName])) values[kDivideName] = previous_name;
  if (values[kDivideDirection] == kRightToLeftText) direction = DivideDirection::kRightToLeft;
  if (values[kDivideDirection] == kLeftToRightText) direction = DivideDirection::kLeftToRight;
  values[kDivideDirection] =
      direction == DivideDirection::kRightToLeft ? kRightToLeftText : kLeftToRightText;
}

bool TakeExceptionFile(std::string& setting, const std::string& ext, std::vector<std::string>& list,
                       const ItemsReader& read) {
  if (setting == kDisabled) return true;
  list.clear();
  if (IsBadFileName(setting) == 0 && read(SettingsFilePath(setting, ext), list)) return true;
  setting = kDisabled;
  return false;
}

}  // namespace tabrook
