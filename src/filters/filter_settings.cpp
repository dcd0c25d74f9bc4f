/*
 * Keeps each filter setting as a code and a display text, with the setting's menu as the table
 * between them. ChooseFilterSetting sets both from a choice number, and FilterCodesFromTexts goes
 * from the texts back to the codes. CheckFilterTexts tries the texts of a file on a scratch
 * FilterSettings, so no live settings change.
 */
#include "filters/filter_settings.h"

#include <algorithm>

#include "screen/menu_table.h"
#include "screen/text.h"

namespace tabrook {

const std::array<const char*, kFilterSettingCount>& FilterSettingMenus() {
  static const std::array<const char*, kFilterSettingCount> menus = {
      "FILTER_QUOTES", "FILTER_SPACES", "FILTER_PERIODS", "FILTER_HYPHENS", "FILTER_HALF"};
  return menus;
}

int& FilterCode(FilterCodes& codes, int setting) {
  switch (setting) {
    case 0:
      return codes.quotes;
    case 1:
      return codes.spaces;
    case 2:
      return codes.periods;
    case 3:
      return codes.hyphens;
    default:
      return codes.half;
  }
}

void ChooseFilterSetting(FilterSettings& settings, int setting, int choice) {
  int index = 0;
  FindMenu(FilterSettingMenus()[size_t(setting)], index);
  const std::string choices = MenuChoices(index);
  int start = 0, length = 0;
  FieldPos(choices, ",", choice, start, length);
  // The start counts from 1 and substr from 0: a start of 6 with length 4 takes indexes 5 to 8.
  std::string text = length > 0 ? choices.substr(size_t(start - 1), size_t(length)) : "";
  if (text == "Disable") text = kSettingDisabled;
  // "Disable" also gets its menu number as code, while its stored text gives 0 when read back, so
  // a disabled setting can hold either.
  FilterCode(settings.codes, setting) = choice;
  settings.texts[size_t(setting)] = text;
}

void FilterCodesFromTexts(FilterSettings& settings) {
  for (int i = 0; i < kFilterSettingCount; ++i)
    FilterCode(settings.codes, i) =
        OptionIndex(FilterSettingMenus()[size_t(i)], settings.texts[size_t(i)]);
}

void TakeFilterTexts(FilterSettings& settings,
                     const std::array<std::string, kFilterSettingCount>& texts) {
  settings.texts = texts;
  std::string& half = settings.texts[kFilterSettingCount - 1];
  // Only the last text gets a default; the other four are looked up as they came.
  if (half.empty()) half = kSettingDisabled;
  FilterCodesFromTexts(settings);
}

int UnknownFilterText(const FilterSettings& settings) {
  for (int i = 0; i < kFilterSettingCount; ++i) {
    const std::string& text = settings.texts[size_t(i)];
    // The disabled text is tested first because its index is 0 too, like that of an unknown text.
    if (text != kSettingDisabled && OptionIndex(FilterSettingMenus()[size_t(i)], text) == 0)
      return i;
  }
  return -1;
}

SettingsRefusal CheckFilterTexts(std::span<std::string> texts) {
  static const char* const kNames[kFilterSettingCount] = {"quotes", "spaces", "periods", "hyphens",
                                                          "1/2s"};
  FilterSettings settings;
  std::array<std::string, kFilterSettingCount> taken;
  // Four texts leave the fifth empty, which TakeFilterTexts then disables; texts beyond five are
  // not copied.
  std::copy_n(texts.begin(), std::min(texts.size(), taken.size()), taken.begin());
  TakeFilterTexts(settings, taken);
  const int unknown = UnknownFilterText(settings);
  if (unknown < 0) return {};
  // The index counts from 0 and the refusal from 1, so a bad periods text, index 2, is reported as
  // 3.
  return SettingsRefusal{unknown + 1, "\"" + settings.texts[size_t(unknown)] +
                                          "\" is no choice of the " + kNames[unknown] + " filter"};
}

}  // namespace tabrook
