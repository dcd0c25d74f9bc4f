/*
 * Reduces a telephone format to the letters of its marker bytes, accepts it when they spell a
 * known kind, and cuts the text at the prefix and suffix markers. A second, independent check
 * limits the length and the bytes.
 */
#include "filters/phone_format.h"

#include <array>

namespace tabrook {

bool ValidatePhoneFormat(std::string_view text, PhoneFormat& format) {
  format.text.assign(text);
  format.kind.clear();
  format.area.clear();
  format.separator.clear();
  format.extension.clear();

  std::string letters;
  // High bytes that are no markers count too: 255 adds the character 127, which matches no kind,
  // so the format is refused.
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 128) letters += char(static_cast<unsigned char>(c) - 128);
  static constexpr std::array<std::string_view, 6> kKinds = {"A", "APS", "APSX", "PS", "PSX", "X"};
  bool valid = false;
  for (std::string_view kind : kKinds) valid = valid || letters == kind;
  if (!valid) return false;

  format.kind = letters;
  const size_t p = text.find(kPrefixMarker), s = text.find(kSuffixMarker);
  if (letters == "A") format.area.assign(text);
  if (letters == "X") format.extension.assign(text);
  if (letters.starts_with("AP")) format.area.assign(text.substr(0, p));
  // The kind puts P before S, so the length cannot wrap. With P at 4 and S at 6 the separator is
  // the one byte at 5; with the two side by side it is empty.
  if (format.has_prefix_suffix()) format.separator.assign(text.substr(p + 1, s - p - 1));
  if (letters.ends_with("SX")) format.extension.assign(text.substr(s + 1));
  return true;
}

bool IsDrawableFormat(std::string_view text) {
  if (text.empty() || text.size() > kFormatLength) return false;
  for (char c : text) {
    const unsigned char code = static_cast<unsigned char>(c);
    const bool marker =
        c == kAreaMarker || c == kPrefixMarker || c == kSuffixMarker || c == kExtensionMarker;
    if (!marker && (code < 32 || code > 127)) return false;
  }
  return true;
}

}  // namespace tabrook
