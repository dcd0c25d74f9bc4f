/*
 * Converts the UTF-8 source of a help topic into code page 437 lines, one byte per character.
 * TopicSourceLines cuts the text at line feeds, decodes it with DecodeUtf8 and stops at the first
 * character it cannot store, naming the line. After such a failure the lines before it remain in
 * the result.
 */
#include "tools/help_source.h"

#include <cstdio>

#include "platform/cp437.h"

namespace tabrook {

namespace {

// Decodes one UTF-8 character at `at`; -1 when the bytes are not UTF-8.
long DecodeUtf8(std::string_view text, size_t& at) {
  const unsigned char first = text[at++];
  if (first < 0x80) return first;
  int extra;
  long value;
  if ((first & 0xE0) == 0xC0) {
    extra = 1, value = first & 0x1F;
  } else if ((first & 0xF0) == 0xE0) {
    extra = 2, value = first & 0x0F;
  } else if ((first & 0xF8) == 0xF0) {
    extra = 3, value = first & 0x07;
  } else {
    return -1;
  }
  // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 = 0xE9.
  for (int i = 0; i < extra; ++i) {
    if (at >= text.size() || (text[at] & 0xC0) != 0x80) return -1;
    value = value << 6 | (text[at++] & 0x3F);
  }
  // Indexed by the number of extra bytes. C0 80 decodes to 0, below the 0x80 a two-byte form must
  // reach, and is refused.
  static constexpr long kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[extra] || value > 0x10FFFF) return -1;  // overlong or beyond Unicode
  return value;
}

}  // namespace

Status TopicSourceLines(std::string_view utf8, std::vector<std::string>& lines) {
  lines.clear();
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);  // a byte order mark
  size_t at = 0;
  while (at < utf8.size()) {
    size_t end = utf8.find('\n', at);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view text = utf8.substr(at, end - at);
    // Steps over the line feed, so one at the very end of the text starts no further line.
    at = end + 1;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);

    const std::string where = "line " + std::to_string(lines.size() + 1) + ": ";
    std::string line;
    for (size_t i = 0; i < text.size();) {
      const long c = DecodeUtf8(text, i);
      if (c < 0) return Failure(where + "invalid UTF-8");
      if (c == '\t') return Failure(where + "a tab; use blanks");
      if (c < 32 || c == 127) return Failure(where + "the control character " + std::to_string(c));
      const int byte = UnicodeToCp437(char32_t(c));
      if (byte < 0) {
        char code[24];
        std::snprintf(code, sizeof code, "U+%04lX", c);
        return Failure(where + code + " has no code page 437 character");
      }
      line += char(byte);
    }
    // A line of blanks becomes empty here, which lets the loop below drop it at the end of the
    // topic.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return {};
}

}  // namespace tabrook
