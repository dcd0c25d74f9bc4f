/*
 * Copies a capability string byte by byte and skips each well-formed delay mark it meets; a "$<"
 * that does not begin one is kept as ordinary text.
 */
#include "platform/terminfo_text.h"

namespace tabrook {

namespace {

// Length of the delay mark "$<digits[.digit][*][/]>" at `at`; 0 when none
// starts there.
size_t DelayMarkLength(std::string_view s, size_t at) {
  if (s.substr(at, 2) != "$<") return 0;
  size_t i = at + 2;
  bool digits = false;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) {
    digits = digits || s[i] != '.';
    ++i;
  }
  while (i < s.size() && (s[i] == '*' || s[i] == '/')) ++i;
  if (!digits || i >= s.size() || s[i] != '>') return 0;
  return i + 1 - at;
}

}  // namespace

std::string WithoutDelays(std::string_view capability) {
  std::string out;
  out.reserve(capability.size());
  for (size_t i = 0; i < capability.size();) {
    if (const size_t mark = DelayMarkLength(capability, i); mark > 0) {
      i += mark;
    } else {
      out += capability[i++];
    }
  }
  return out;
}

}  // namespace tabrook
