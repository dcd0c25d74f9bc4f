#pragma once
// The telephone output format: literal characters and up to four marker
// bytes (each the code of its letter plus 128) that stand for the area
// code, the prefix, the suffix and the extension.

#include <string>
#include <string_view>

namespace tabrook {

inline constexpr char kAreaMarker = char('A' + 128);       // 193
inline constexpr char kPrefixMarker = char('P' + 128);     // 208
inline constexpr char kSuffixMarker = char('S' + 128);     // 211
inline constexpr char kExtensionMarker = char('X' + 128);  // 216
// An empty position of a format while it is edited; never stored.
inline constexpr char kEmptyPosition = char(255);
inline constexpr size_t kFormatLength = 20;
inline constexpr const char* kFormatDisabled = "*DISABLED*";

// A format and the pieces cut from it. Only ValidatePhoneFormat fills the
// pieces, so they always belong to the text.
struct PhoneFormat {
  std::string text = kFormatDisabled;
  std::string kind;       // "A", "APS", "APSX", "PS", "PSX" or "X"; empty when invalid
  std::string area;       // the area-code segment, holding its marker
  std::string separator;  // between prefix and suffix
  std::string extension;  // the extension segment, holding its marker

  bool disabled() const { return text == kFormatDisabled; }
  bool has_prefix_suffix() const { return kind.find('P') != std::string::npos; }
};

// Reads the markers of `text` from left to right and cuts the pieces. False
// (the format invalid, every piece empty) when they spell none of the six
// kinds. `format.text` becomes `text` either way.
bool ValidatePhoneFormat(std::string_view text, PhoneFormat& format);

// Whether the text could have been drawn in the format dialog: 1 to 20
// bytes, each a character from 32 to 127 or a marker.
bool IsDrawableFormat(std::string_view text);

}  // namespace tabrook
