#include "filters/phone_number.h"

#include <algorithm>

namespace tabrook {

namespace {

// The first `count` digits of `rest`, taken off it.
std::string_view Take(std::string_view& rest, size_t count) {
  const std::string_view part = rest.substr(0, std::min(count, rest.size()));
  rest.remove_prefix(part.size());
  return part;
}

// The part, then blanks up to `width`.
void AppendPadded(std::string& out, std::string_view part, size_t width) {
  out.append(part);
  if (part.size() < width) out.append(width - part.size(), ' ');
}

// The piece with its marker replaced by the part padded to `width`.
void AppendPiece(std::string& out, std::string_view piece, char marker, std::string_view part,
                 size_t width) {
  const size_t at = std::min(piece.find(marker), piece.size());
  out.append(piece.substr(0, at));
  AppendPadded(out, part, width);
  if (at < piece.size()) out.append(piece.substr(at + 1));
}

bool Format(bool hard, std::string_view field, const PhoneFormat& format, std::string& digits,
            std::string& out) {
  const PhoneParts parts = ExtractPhoneParts(field, digits);
  out.clear();
  if (!parts.extension.empty() && format.extension.empty()) {
    out.assign(field);  // its last digits would be lost
    return false;
  }
  if (!format.area.empty() && (hard || !parts.area.empty()))
    AppendPiece(out, format.area, kAreaMarker, parts.area, 3);
  if (format.has_prefix_suffix() && (hard || !parts.prefix.empty() || !parts.suffix.empty())) {
    AppendPadded(out, parts.prefix, 3);
    out.append(format.separator);
    AppendPadded(out, parts.suffix, 4);
  }
  if (!format.extension.empty() && (hard || !parts.extension.empty()))
    AppendPiece(out, format.extension, kExtensionMarker, parts.extension, 0);
  return true;
}

}  // namespace

PhoneParts ExtractPhoneParts(std::string_view field, std::string& digits) {
  digits.clear();
  for (char c : field)
    if (c >= '0' && c <= '9') digits += c;
  std::string_view rest = digits;
  if (rest.starts_with('1')) rest.remove_prefix(1);  // long distance, once only
  PhoneParts parts;
  // Ten digits or more hold an area code whatever its middle digit.
  if (rest.size() >= 10 || (rest.size() >= 2 && (rest[1] == '0' || rest[1] == '1')))
    parts.area = Take(rest, 3);
  parts.prefix = Take(rest, 3);
  parts.suffix = Take(rest, 4);
  parts.extension = rest;
  return parts;
}

bool FormatPhoneHard(std::string_view field, const PhoneFormat& format, std::string& digits,
                     std::string& out) {
  return Format(true, field, format, digits, out);
}

bool FormatPhoneSoft(std::string_view field, const PhoneFormat& format, std::string& digits,
                     std::string& out) {
  return Format(false, field, format, digits, out);
}

std::string FormatPhoneHard(std::string_view field, const PhoneFormat& format) {
  std::string digits, out;
  FormatPhoneHard(field, format, digits, out);
  return out;
}

std::string FormatPhoneSoft(std::string_view field, const PhoneFormat& format) {
  std::string digits, out;
  FormatPhoneSoft(field, format, digits, out);
  return out;
}

bool FormatPhone(int style, std::string_view field, const PhoneFormat& format, std::string& digits,
                 std::string& out) {
  return Format(style == 1, field, format, digits, out);
}

}  // namespace tabrook
