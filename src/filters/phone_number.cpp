#include "filters/phone_number.h"

#include <algorithm>
#include <cstring>

namespace tabrook {

namespace {

// The first `count` digits of `rest`, taken off it.
std::string_view Take(std::string_view& rest, size_t count) {
  const std::string_view part = rest.substr(0, std::min(count, rest.size()));
  rest.remove_prefix(part.size());
  return part;
}

// Writes the digits of `field` to `to` (room for the field's size); gives
// how many.
size_t KeepDigits(std::string_view field, char* to) {
  size_t count = 0;
  for (const char c : field) {  // no branch on the bytes
    to[count] = c;
    count += c >= '0' && c <= '9';
  }
  return count;
}

// The parts cut from the digits of a number.
PhoneParts CutParts(std::string_view rest) {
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

}  // namespace

PhoneParts ExtractPhoneParts(std::string_view field, std::string& digits) {
  digits.resize(field.size());
  digits.resize(KeepDigits(field, digits.data()));
  return CutParts(digits);
}

bool FormatPhone(int style, std::string_view field, const PhoneFormat& format, std::string& out) {
  return PhoneWriter(style, format).Write(field, out);
}

std::string FormatPhoneHard(std::string_view field, const PhoneFormat& format) {
  std::string out;
  FormatPhone(1, field, format, out);
  return out;
}

std::string FormatPhoneSoft(std::string_view field, const PhoneFormat& format) {
  std::string out;
  FormatPhone(2, field, format, out);
  return out;
}

PhoneWriter::PhoneWriter(int style, const PhoneFormat& format)
    : hard_(style == 1), has_extension_(!format.extension.empty()) {
  // A piece around its marker, the part in between padded to its width.
  const auto piece = [](Layout& layout, std::string_view text, char marker, size_t width) {
    const size_t at = std::min(text.find(marker), text.size());
    layout.text.append(text.substr(0, at));
    const size_t part = layout.text.size();
    layout.text.append(width, ' ');
    if (at < text.size()) layout.text.append(text.substr(at + 1));
    return part;
  };
  for (size_t shown = 0; shown < layouts_.size(); ++shown) {
    Layout& layout = layouts_[shown];
    if ((shown & 1) && !format.area.empty())
      layout.area = piece(layout, format.area, kAreaMarker, 3);
    if ((shown & 2) && format.has_prefix_suffix()) {
      layout.prefix = layout.text.size();
      layout.text.append(3, ' ');
      layout.text.append(format.separator);
      layout.suffix = layout.text.size();
      layout.text.append(4, ' ');
    }
    layout.extension = layout.text.size();
    if ((shown & 4) && has_extension_)
      layout.extension = piece(layout, format.extension, kExtensionMarker, 0);
  }
}

bool PhoneWriter::Write(std::string_view field, std::string& out) {
  // The digits on the stack for a field of a usual size.
  char stack[128];
  char* digits = stack;
  if (field.size() > sizeof stack) {
    digits_.resize(field.size());
    digits = digits_.data();
  }
  const PhoneParts parts = CutParts(std::string_view(digits, KeepDigits(field, digits)));
  if (!parts.extension.empty() && !has_extension_) {
    out.assign(field);  // its last digits would be lost
    return false;
  }
  const size_t shown = hard_ ? 7
                             : (parts.area.empty() ? 0 : 1) |
                                   (parts.prefix.empty() && parts.suffix.empty() ? 0 : 2) |
                                   (parts.extension.empty() ? 0 : 4);
  const Layout& layout = layouts_[shown];
  const std::string_view text = layout.text;
  // Extension digits come with a format that has their place (see above),
  // and then show it.
  const std::string_view extension = parts.extension;
  out.resize(text.size() + extension.size());
  char* const to = out.data();
  std::memcpy(to, text.data(), layout.extension);
  const auto part = [to](size_t at, std::string_view digits_of) {
    if (at != kNone && !digits_of.empty()) std::memcpy(to + at, digits_of.data(), digits_of.size());
  };
  part(layout.area, parts.area);
  part(layout.prefix, parts.prefix);
  part(layout.suffix, parts.suffix);
  if (!extension.empty()) std::memcpy(to + layout.extension, extension.data(), extension.size());
  std::memcpy(to + layout.extension + extension.size(), text.data() + layout.extension,
              text.size() - layout.extension);
  return true;
}

}  // namespace tabrook
