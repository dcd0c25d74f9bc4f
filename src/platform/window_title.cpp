#include "platform/window_title.h"

#include "platform/cp437.h"
#include "platform/utf8_text.h"

namespace tabrook {

namespace {

// UTF-8 that holds no C1 control (U+0080-U+009F).
bool PlainUtf8(const std::string& s) {
  if (!ValidUtf8(s)) return false;
  for (size_t i = 0; i < s.size();) {
    const Utf8Char c = DecodeUtf8(std::string_view(s).substr(i));
    if (c.code >= 0x80 && c.code <= 0x9F) return false;
    i += size_t(c.bytes);
  }
  return true;
}

}  // namespace

std::string WindowTitleBytes(const std::string& text, bool utf8) {
  const bool keep_utf8 = utf8 && PlainUtf8(text);
  std::string out;
  for (unsigned char b : text) {
    if (b < 32 || b == 127)
      out += '?';
    else if (b < 128 || keep_utf8)
      out += char(b);
    else if (utf8)
      out += Cp437ToUtf8(b);
    else
      out += '?';
  }
  return out;
}

WindowTitleControl WindowTitleControlFor(bool xt, const std::string& to_status,
                                         const std::string& from_status) {
  WindowTitleControl c;
  if (xt) {
    // Moved in from strings: a literal assigned here makes GCC 12 warn of
    // an overlapping copy that cannot happen.
    c.start = std::string("\033]2;");
    c.end = std::string("\007");
  } else if (!to_status.empty() && !from_status.empty()) {
    c.start = to_status;
    c.end = from_status;
  } else {
    return c;
  }
  c.save = "\033[22;2t";
  c.restore = "\033[23;2t";
  return c;
}

}  // namespace tabrook
