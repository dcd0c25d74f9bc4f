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
  settings.format = PhoneFormat{};
  return false;
}

}  // namespace tabrook
