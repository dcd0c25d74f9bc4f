#pragma once
// Telephone numbers out of a field: the digits are pulled out, a leading
// long-distance 1 is dropped, an area code is taken from a number of ten
// digits or more, or from a shorter one by its middle digit (0 or 1), and
// the parts are poured into a format, hard (all punctuation, blanks for
// missing digits) or soft (a part's punctuation only when the part has
// digits). A number with extension digits and a format without a place for
// them is left as it was. Pure transforms on bytes.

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

// The field formatted into `out` (cleared first); `digits` is a buffer of
// the caller's, reused from call to call. False when the format has no room
// for some of the number's digits: `out` is then the field as it was.
bool FormatPhoneHard(std::string_view field, const PhoneFormat& format, std::string& digits,
                     std::string& out);
bool FormatPhoneSoft(std::string_view field, const PhoneFormat& format, std::string& digits,
                     std::string& out);
std::string FormatPhoneHard(std::string_view field, const PhoneFormat& format);
std::string FormatPhoneSoft(std::string_view field, const PhoneFormat& format);

// Output style 1 hard, any other soft.
bool FormatPhone(int style, std::string_view field, const PhoneFormat& format, std::string& digits,
                 std::string& out);

}  // namespace tabrook
