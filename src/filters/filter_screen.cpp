/*
 * Runs the settings screen of the record and field filters. EditFilterSettings holds the settings,
 * the sample and the target field for one visit, and passes RunFilterScreenKeys callbacks that
 * work on them. The texts of the settings are what is shown, loaded and saved, while the codes
 * drive the sample and the run, so both must change together.
 */
#include "filters/filter_screen.h"

#include "filters/filter_run.h"
#include "filters/filter_sample.h"
#include "filters/filter_settings.h"
#include "globals/globals.h"
#include "lists/record_sample.h"
#include "screen/help_line.h"
#include "screen/menu.h"
#include "screen/primitives.h"
#include "settings/settings_file.h"

namespace tabrook {

namespace {

constexpr int kLabelCol = 42, kValueCol = 61, kValueWidth = 18;

// Row of setting i (0-based): 8, 10, 12, 14, 16.
int SettingRow(int setting) {
  return 2 * setting + 8;
}

void ShowLabels() {
  static const char* const kLabels[kFilterSettingCount] = {
      "1) Quotes        :    ", "2) Spaces        :    ", "3) Periods       :    ",
      "4) Hyphens       :    ", "5) 1/2s          :    "};
  for (int i = 0; i < kFilterSettingCount; ++i)
    PrintAt(kLabels[i], SettingRow(i), kLabelCol, WindowText);
}

void ShowValues(const FilterSettings& settings) {
  for (int i = 0; i < kFilterSettingCount; ++i) {
    std::string text = settings.texts[size_t(i)];
    // Only the displayed copy gets the prefix; the stored text must stay as the menu spells it, or
    // its code could not be looked up.
    if (i == 1 && text != kSettingDisabled) text = "Strip " + text;  // "Strip Left"
    ShowSettingText(text, SettingRow(i), kValueCol, kValueWidth);
  }
}

// The setting's menu over the dimmed screen; Esc keeps the setting.
void AskSetting(FilterSettings& settings, int setting) {
  const int choice = AskMenu(FilterSettingMenus()[size_t(setting)], setting == 0 ? 2 : 1);
  if (choice >= 1) ChooseFilterSetting(settings, setting, choice);
}

// F5: the texts of a settings file, and the codes they stand for. A file of
// four values (from before the halves filter) loads with halves off.
void LoadFilterSettings(FilterSettings& settings, const std::string& extension) {
  std::array<std::string, kFilterSettingCount> texts = settings.texts;
  // The file is read into a copy, which replaces the settings only on 0. On any other result the
  // codes are derived again from the texts still held.
  if (LoadSettings(extension, texts, CheckFilterTexts) == 0)
    TakeFilterTexts(settings, texts);
  else
    FilterCodesFromTexts(settings);
}

}  // namespace

void EditFilterSettings(int mode, const std::string& extension) {
  FilterSettings settings;
  FilterSample sample;
  int target = 0;
  // In mode 1 the target stays 0, which RunFilter takes as every field. On false there is no
  // sample left to close.
  if (!StartFilterScreen(mode == 2, sample, target)) return;
  // Settings and target are captured by reference, so each redraw uses the codes as they are at
  // that moment.
  const FieldChange change = [&settings, &target](std::span<std::string> fields) {
    FilterRecordFields(fields, target, settings.codes);
    return 0;
  };
  ShowLabels();
  ShowValues(settings);
  ShowHelpLine("Define Settings By Pressing '1' thru '5'");
  RunFilterScreenKeys(sample, target, change,
                      {.settings = kFilterSettingCount,
                       .ask_setting = [&](int setting) { AskSetting(settings, setting); },
                       .show_settings = [&] { ShowValues(settings); },
                       .load = [&] { LoadFilterSettings(settings, extension); },
                       .save = [&] { SaveSettings(extension, settings.texts); },
                       .run = [&] { RunFilter(target, settings.codes); }});
}

}  // namespace tabrook
