// The telephone formatter: any format text and any field. A valid format
// cuts into pieces that belong to it; a hard format has the same width for
// every number it has room for (one it has no room for is left as it was);
// a full format ("APSX" with no digits of its own) keeps every digit of the
// number but a leading long-distance 1.

#include <string>

#include "filters/phone_format.h"
#include "filters/phone_number.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"

namespace tabrook::fuzz {

namespace {

std::string DigitsOf(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

}  // namespace

int FuzzPhone(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const std::string_view text = input.Text('|');
  const std::string_view field = input.Rest();

  PhoneFormat format;
  const bool valid = ValidatePhoneFormat(text, format);
  FUZZ_CHECK(format.text == text);
  if (!valid) {
    FUZZ_CHECK(format.kind.empty() && format.area.empty() && format.separator.empty() &&
               format.extension.empty());
  }
  FUZZ_CHECK(format.area.size() + format.separator.size() + format.extension.size() <= text.size());
  if (IsDrawableFormat(text)) FUZZ_CHECK(text.size() >= 1 && text.size() <= kFormatLength);

  std::string digits, hard, soft;
  const bool hard_fits = FormatPhone(1, field, format, hard);
  const bool soft_fits = FormatPhone(2, field, format, soft);
  // A number the format has no room for is left as it was, in both styles.
  FUZZ_CHECK(hard_fits == soft_fits);
  if (!hard_fits) FUZZ_CHECK(hard == field && soft == field);
  FUZZ_CHECK(hard == FormatPhoneHard(field, format));
  FUZZ_CHECK(soft == FormatPhoneSoft(field, format));
  FUZZ_CHECK(soft.size() <= hard.size());

  const PhoneParts parts = ExtractPhoneParts(field, digits);
  FUZZ_CHECK(parts.area.size() <= 3 && parts.prefix.size() <= 3 && parts.suffix.size() <= 4);
  std::string number = DigitsOf(field);
  if (number.starts_with('1')) number.erase(0, 1);
  FUZZ_CHECK(std::string(parts.area) + std::string(parts.prefix) + std::string(parts.suffix) +
                 std::string(parts.extension) ==
             number);

  if (valid && format.extension.empty() && hard_fits)
    FUZZ_CHECK(hard.size() == FormatPhoneHard("", format).size());
  if (valid && format.kind == "APSX" && DigitsOf(text).empty()) {
    FUZZ_CHECK(DigitsOf(hard) == number);
    FUZZ_CHECK(DigitsOf(soft) == number);
  }
  return 0;
}

}  // namespace tabrook::fuzz
