#pragma once
// The settings of the record and field filters as the settings screen keeps
// them: a code per setting and the display text that stands for it, the
// text being what a settings file stores.

#include <array>
#include <span>
#include <string>

#include "filters/field_filter.h"
#include "settings/settings_file.h"

namespace tabrook {

// Quotes, spaces, periods, hyphens, halves.
inline constexpr int kFilterSettingCount = 5;
inline constexpr const char* kSettingDisabled = "*DISABLED*";

struct FilterSettings {
  FilterCodes codes;
  std::array<std::string, kFilterSettingCount> texts = {
      kSettingDisabled, kSettingDisabled, kSettingDisabled, kSettingDisabled, kSettingDisabled};
};

// The menu of each setting: FILTER_QUOTES, FILTER_SPACES, FILTER_PERIODS,
// FILTER_HYPHENS, FILTER_HALF.
const std::array<const char*, kFilterSettingCount>& FilterSettingMenus();

// The code of setting i (0-based).
int& FilterCode(FilterCodes& codes, int setting);

// Takes choice `choice` (1-based) of the setting's menu: the code, and the
// choice's name as the text ("Disable" is stored as "*DISABLED*").
void ChooseFilterSetting(FilterSettings& settings, int setting, int choice);

// Derives every code from its text: the text's place in the setting's menu,
// 0 (off) for "*DISABLED*" and for any text the menu does not hold.
void FilterCodesFromTexts(FilterSettings& settings);

// Takes the texts a settings file gave, and the codes they stand for. A
// file of four values (from before the halves filter) has halves off.
void TakeFilterTexts(FilterSettings& settings,
                     const std::array<std::string, kFilterSettingCount>& texts);

// The first setting (0-based) whose text is neither "*DISABLED*" nor a
// choice of its menu, or -1 when every text is one of them.
int UnknownFilterText(const FilterSettings& settings);

// The texts of a ".FLR" or ".FLF" file taken as they are, or the line of
// the first one that is no choice of its filter.
SettingsRefusal CheckFilterTexts(std::span<std::string> texts);

}  // namespace tabrook
