/*
 * Turns the two stored texts into settings and checks them by the same route, so that both agree
 * on which formats are usable.
 */
#include "filters/phone_settings.h"

namespace tabrook {

bool TakePhoneTexts(PhoneSettings& settings, const std::array<std::string, 2>& texts) {
  settings.style_text = texts[1];
  settings.style = settings.style_text == kHardFormat ? 1 : 2;
  if (texts[0] == kFormatDisabled) {
    settings.format = PhoneFormat{};
    return true;
  }
  if (IsDrawableFormat(texts[0]) && ValidatePhoneFormat(texts[0], settings.format)) return true;
  // A failed validation still leaves the refused text in the format, so it is replaced by a
  // disabled one.
  settings.format = PhoneFormat{};
  return false;
}

SettingsRefusal CheckPhoneTexts(std::span<std::string> texts) {
  PhoneSettings settings;
  if (!TakePhoneTexts(settings, {texts[0], texts[1]}))
    return SettingsRefusal{1, "no format that the format dialog could draw"};
  // TakePhoneTexts treats any unknown name as soft, so a wrong style has to be caught here.
  if (texts[1] != kHardFormat && texts[1] != kSoftFormat)
    return SettingsRefusal{
        2, std::string("no output style (\"") + kHardFormat + "\" or \"" + kSoftFormat + "\")"};
  return {};
}

}  // namespace tabrook
