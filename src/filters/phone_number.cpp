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

// Writes the pieces of a formatted number into room made for them first,
// so that a number costs no growing of its string piece by piece.
class PieceWriter {
 public:
  explicit PieceWriter(char* to) : to_(to) {}
  void Put(std::string_view text) {
    for (const char c : text) *to_++ = c;
  }
  // The part, then blanks up to `width`.
  void Padded(std::string_view part, size_t width) {
    Put(part);
    for (size_t n = part.size(); n < width; ++n) *to_++ = ' ';
  }
  // The piece with its marker replaced by the part padded to `width`.
  void Piece(std::string_view piece, char marker, std::string_view part, size_t width) {
    const size_t at = std::min(piece.find(marker), piece.size());
    Put(piece.substr(0, at));
    Padded(part, width);
    if (at < piece.size()) Put(piece.substr(at + 1));
  }
  char* end() const { return to_; }

 private:
  char* to_;
};

bool Format(bool hard, std::string_view field, const PhoneFormat& format, std::string& digits,
            std::string& out) {
  const PhoneParts parts = ExtractPhoneParts(field, digits);
  if (!parts.extension.empty() && format.extension.empty()) {
    out.assign(field);  // its last digits would be lost
    return false;
  }
  // Each piece of the format once, the digits, and the blanks that pad the
  // parts to 3, 3 and 4.
  out.resize(format.area.size() + format.separator.size() + format.extension.size() +
             digits.size() + 10);
  PieceWriter to(out.data());
  if (!format.area.empty() && (hard || !parts.area.empty()))
    to.Piece(format.area, kAreaMarker, parts.area, 3);
  if (format.has_prefix_suffix() && (hard || !parts.prefix.empty() || !parts.suffix.empty())) {
    to.Padded(parts.prefix, 3);
    to.Put(format.separator);
    to.Padded(parts.suffix, 4);
  }
  if (!format.extension.empty() && (hard || !parts.extension.empty()))
    to.Piece(format.extension, kExtensionMarker, parts.extension, 0);
  out.resize(size_t(to.end() - out.data()));
  return true;
}

}  // namespace

PhoneParts ExtractPhoneParts(std::string_view field, std::string& digits) {
  digits.resize(field.size());
  size_t count = 0;
  for (const char c : field) {  // no branch on the bytes
    digits[count] = c;
    count += c >= '0' && c <= '9';
  }
  digits.resize(count);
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
