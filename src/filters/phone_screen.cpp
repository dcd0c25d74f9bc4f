/*
 * Lets the user set the telephone format and output style for a chosen field, load or save them,
 * and start the run. The settings live in EditPhoneSettings for as long as the screen is open, and
 * its callbacks share them by reference, so a change made by a menu or a loaded file reaches the
 * display, the field change and the run alike. The format's text and its cut pieces are replaced
 * together.
 */
#include "filters/phone_screen.h"

#include <array>
#include <string>

#include "filters/filter_run.h"
#include "filters/filter_sample.h"
#include "filters/phone_format.h"
#include "filters/phone_format_editor.h"
#include "filters/phone_settings.h"
#include "globals/globals.h"
#include "screen/background.h"
#include "screen/help_line.h"
#include "screen/menu.h"
#include "screen/primitives.h"
#include "screen/scoped_help_tag.h"
#include "screen/windows.h"
#include "settings/settings_file.h"

namespace tabrook {

namespace {

constexpr int kLabelCol = 42, kValueCol = 55, kValueWidth = 20;
constexpr int kFormatRow = 8, kOutputRow = 10;

void ShowValues(const PhoneSettings& settings) {
  // ShowPhoneFormat draws one cell per byte and clears nothing, so the rest of a longer earlier
  // format would stay visible without these blanks.
  PrintRepeat(' ', kValueWidth, kFormatRow, kValueCol, WindowText);
  ShowPhoneFormat(kFormatRow, kValueCol, settings.format.text);
  ShowSettingText(settings.style_text, kOutputRow, kValueCol, kValueWidth);
}

// The format dialog opens over the dimmed menu, which stays behind it.
void AskFormat(PhoneSettings& settings) {
  pushscr();
  DimScreen();
  int choice = 1;
  {
    // The inner block ends this tag before the format dialog sets its own.
    const ScopedHelpTag tag;
    ShowMenu("PHONE_ENABLE", choice);
  }
  if (choice == 1) {
    const std::string text = EditPhoneFormat(settings.format.text);
    // The disabled text has no markers and would fail validation, so it is stored as a fresh
    // PhoneFormat, which also empties the pieces. Other text is validated again because the dialog
    // returns no pieces; after Esc that rebuilds the same ones.
    if (text == kFormatDisabled)
      settings.format = PhoneFormat{};
    else
      ValidatePhoneFormat(text, settings.format);
  } else if (choice == 2) {
    settings.format = PhoneFormat{};
  }
  popscr();
}

void AskStyle(PhoneSettings& settings) {
  const int choice = AskMenu("PHONE_FORMAT");
  // Any other choice keeps the style; number and name change together, since the run uses one and
  // the settings file the other.
  if (choice == 1 || choice == 2) {
    settings.style = choice;
    settings.style_text = choice == 1 ? kHardFormat : kSoftFormat;
  }
}

// F5: the format and the output style of a settings file. A file whose
// format could not have been drawn in the dialog, or whose style is neither
// of the two, is refused with a message and the settings stay.
void LoadPhoneSettings(PhoneSettings& settings) {
  // The order, format first and style second, must match the save callback, CheckPhoneTexts and
  // TakePhoneTexts.
  std::array<std::string, 2> texts = {settings.format.text, settings.style_text};
  if (LoadSettings(kPhoneExtension, texts, CheckPhoneTexts) == 0) TakePhoneTexts(settings, texts);
}

void EditPhoneSettings() {
  PhoneSettings settings;
  FilterSample sample;
  int target = 0;
  if (!StartFilterScreen(true, sample, target)) return;
  // A new PhoneFieldChange is made on each call, because its writer works out the format when
  // constructed and a kept one would miss later edits.
  const FieldChange change = [&settings, target](std::span<std::string> fields) {
    return PhoneFieldChange(target, settings.style, settings.format)(fields);
  };
  PrintAt("1) Format :                  ", kFormatRow, kLabelCol, WindowText);
  PrintAt("2) Output :                  ", kOutputRow, kLabelCol, WindowText);
  ShowValues(settings);
  ShowHelpLine("Define Settings By Pressing '1' thru '2'");
  const auto save = [&settings] {
    const std::array<std::string, 2> texts = {settings.format.text, settings.style_text};
    SaveSettings(kPhoneExtension, texts);
  };
  RunFilterScreenKeys(
      sample, target, change,
      {.settings = 2,
       .ask_setting = [&](int setting) { setting == 0 ? AskFormat(settings) : AskStyle(settings); },
       .show_settings = [&] { ShowValues(settings); },
       .load = [&] { LoadPhoneSettings(settings); },
       .save = save,
       .run = [&] { RunPhoneFilter(target, settings.style, settings.format); }});
}

}  // namespace

void PhoneOperation() {
  const ScopedHelpTag tag("FILTER_PHONE");
  DrawTitleBar();
  EditPhoneSettings();
}

}  // namespace tabrook
