#pragma once
// Telephone numbers out of a field: the digits are pulled out, a leading
// long-distance 1 is dropped, an area code is taken from a number of ten
// digits or more, or from a shorter one by its middle digit (0 or 1), and
// the parts are poured into a format, hard (all punctuation, blanks for
// missing digits) or soft (a part's punctuation only when the part has
// digits). A number with extension digits and a format without a place for
// them is left as it was. Pure transforms on bytes.

#include <array>
#include <string>
#include <string_view>

#include "filters/phone_format.h"

namespace tabrook {

// The parts of one number, as views into the digit buffer they were cut
// from; each may be short or empty.
struct PhoneParts {
  std::string_view area, prefix, suffix, extension;
};

// Keeps the digits of `field` in `digits` (its memory reused) and cuts the
// parts from them.
PhoneParts ExtractPhoneParts(std::string_view field, std::string& digits);

// The field formatted.
std::string FormatPhoneHard(std::string_view field, const PhoneFormat& format);
std::string FormatPhoneSoft(std::string_view field, const PhoneFormat& format);

// The field formatted into `out` (cleared first), output style 1 hard, any
// other soft. False when the format has no room for some of the number's
// digits: `out` is then the field as it was.
bool FormatPhone(int style, std::string_view field, const PhoneFormat& format, std::string& out);

// FormatPhone with the format worked out once, for a run that formats many
// numbers: for each set of parts that a number may show, the text it gets
// with blanks where the digits go.
class PhoneWriter {
 public:
  PhoneWriter(int style, const PhoneFormat& format);
  // As FormatPhone of the style and format.
  bool Write(std::string_view field, std::string& out);

 private:
  static constexpr size_t kNone = std::string_view::npos;
  // The text of the pieces shown, and where each part's digits go in it
  // (kNone for a part not shown); the extension's are inserted.
  struct Layout {
    std::string text;
    size_t area = kNone, prefix = kNone, suffix = kNone, extension = 0;
  };
  bool hard_;
  bool has_extension_;  // the format has a place for extension digits
  // By the parts shown: 1 the area code, 2 the prefix and suffix, 4 the
  // extension.
  std::array<Layout, 8> layouts_;
  std::string digits_;  // for a field too long for the stack
};

}  // namespace tabrook
