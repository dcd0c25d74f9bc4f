#include "platform/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/utf8_text.h"

namespace tabrook {

namespace {

constexpr char kEsc = 27;
// Modifier bits as xterm numbers them (its parameter is 1 + these bits).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

// Keys that come as sequences, and the PC scan codes of each with no
// modifier, Shift, Ctrl and Alt.
enum Named { kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel, kF1 };
struct ScanCodes {
  uint8_t plain, shift, ctrl, alt;
};
constexpr std::array<ScanCodes, 10> kCursorCodes = {{
    {71, 71, 119, 151},  // Home
    {72, 72, 141, 152},  // Up
    {73, 73, 132, 153},  // PgUp
    {75, 75, 115, 155},  // Left
    {77, 77, 116, 157},  // Right
    {79, 79, 117, 159},  // End
    {80, 80, 145, 160},  // Down
    {81, 81, 118, 161},  // PgDn
    {82, 82, 146, 162},  // Ins
    {83, 83, 147, 163},  // Del
}};

// Named key with modifiers; Ctrl wins over Alt, Alt over Shift, as on the PC.
std::string NamedKey(int named, int mods) {
  ScanCodes c;
  if (named < kF1) {
    c = kCursorCodes[size_t(named)];
  } else {
    const int f = named - kF1;  // 0 = F1
    if (f < 10)
      c = {uint8_t(59 + f), uint8_t(84 + f), uint8_t(94 + f), uint8_t(104 + f)};
    else if (f == 10)
      c = {133, 135, 137, 139};
    else
      c = {134, 136, 138, 140};
  }
  const int code = (mods & kCtrl)            ? c.ctrl
                   : (mods & (kAlt | kMeta)) ? c.alt
                   : (mods & kShift)         ? c.shift
                                             : c.plain;
  return ExtendedKey(code);
}

// PC scan codes of the letters A-Z (what Alt-letter gives).
constexpr std::array<uint8_t, 26> kLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                 36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                 31, 20, 22, 47, 17, 45, 21, 44};

bool IsLetter(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string AltLetter(int c) {
  const int lower = c >= 'a' ? c : c - 'A' + 'a';
  return ExtendedKey(kLetterScan[size_t(lower - 'a')]);
}

// A byte with the meta bit: Alt + its letter, anything else is refused.
std::string MetaKey(unsigned char b) {
  const int c = b & 0x7F;
  return IsLetter(c) ? AltLetter(c) : "";
}

// Modifier bits from an xterm modifier parameter (2 = Shift ... 8).
int ModsOf(int param) {
  return param >= 2 ? param - 1 : 0;
}

// A character reported with modifiers (modifyOtherKeys, kitty keyboard).
std::string ModifiedChar(int code, int mods) {
  if (code == 13) return "\r";
  if (code == 9) return (mods & kShift) ? ExtendedKey(15) : "\t";
  if (code == 27) return std::string(1, kEsc);
  if (code == 127 || code == 8) return "\b";
  if (IsLetter(code)) {
    if (mods & kCtrl) return std::string(1, char(code & 0x1F));
    if (mods & (kAlt | kMeta)) return AltLetter(code);
    if ((mods & kShift) && code >= 'a') code -= 'a' - 'A';
    return std::string(1, char(code));
  }
  if (mods & (kCtrl | kAlt | kMeta)) return "";
  if (code >= 32 && code < 127) return std::string(1, char(code));
  if (code >= 128 && code < 0x110000) {
    const int byte = UnicodeToCp437(char32_t(code));
    if (byte > 0) return std::string(1, char(byte));
  }
  return "";
}

// The named key of each "ESC [ n ~" of the VT220 family (xterm, rxvt, the
// Linux console, screen, tmux); -1 for none. Shifted (+ kShifted): F13-F20,
// which rxvt and the Linux console send for Shift-F3 to Shift-F10.
constexpr int kShifted = 100;
constexpr int kF3S = kShifted + kF1 + 2;
// clang-format off
constexpr int kTildeNamed[] = {
    -1,       kHome,    kIns,     kDel,     kEnd,     kPgUp,    kPgDn,    kHome,     //  0- 7
    kEnd,     -1,       -1,       kF1,      kF1 + 1,  kF1 + 2,  kF1 + 3,  kF1 + 4,   //  8-15
    -1,       kF1 + 5,  kF1 + 6,  kF1 + 7,  kF1 + 8,  kF1 + 9,  -1,       kF1 + 10,  // 16-23
    kF1 + 11, kF3S,     kF3S + 1, -1,       kF3S + 2, kF3S + 3, -1,       kF3S + 4,  // 24-31
    kF3S + 5, kF3S + 6, kF3S + 7};                                                   // 32-34
// clang-format on

std::string TildeKey(int n, int mods) {
  if (n < 0 || n >= int(std::size(kTildeNamed)) || kTildeNamed[n] < 0)
    return "";  // bracketed-paste marks and the like
  const int named = kTildeNamed[n];
  return named >= kShifted ? NamedKey(named - kShifted, mods | kShift) : NamedKey(named, mods);
}

// Keys named by a final letter after CSI or SS3 (cursor keys, Home, End,
// F1-F4).
int LetterNamed(char c) {
  switch (c) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
      return kF1;
    case 'Q':
      return kF1 + 1;
    case 'R':
      return kF1 + 2;
    case 'S':
      return kF1 + 3;
    default:
      return -1;
  }
}

// rxvt's lower-case cursor letters (Shift after CSI, Ctrl after SS3).
int RxvtArrow(char c) {
  switch (c) {
    case 'a':
      return kUp;
    case 'b':
      return kDown;
    case 'c':
      return kRight;
    case 'd':
      return kLeft;
    default:
      return -1;
  }
}

// Numeric parameters separated by ';' (a ':' sub-parameter is dropped);
// -1 for an empty one.
std::vector<int> ParseParams(std::string_view p) {
  std::vector<int> out;
  int value = -1;
  bool sub = false;
  for (char c : p) {
    if (c == ';') {
      out.push_back(value);
      value = -1;
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub) {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 100000000) value = 100000000;
    }
  }
  out.push_back(value);
  return out;
}

// The modifier of a letter-final sequence: "1;5D" or the older "5D".
int LetterMods(const std::vector<int>& params) {
  if (params.size() >= 2) return ModsOf(params[1]);
  return ModsOf(params[0]);
}

// Longest parameter run accepted before a sequence counts as garbage.
constexpr size_t kMaxSequence = 64;

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  idle_ms_ = 0;
  Decode(false);
}

void KeyDecoder::Elapse(int milliseconds) {
  if (pending_.empty() || milliseconds <= 0) return;
  idle_ms_ = milliseconds >= kEscDelayMs ? kEscDelayMs : idle_ms_ + milliseconds;
  if (idle_ms_ >= kEscDelayMs) Decode(true);
}

bool KeyDecoder::Holds(const std::string& key) const {
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

void KeyDecoder::DropKeys() {
  keys_.clear();
  dropped_ = pending_.size();
}

std::string KeyDecoder::Next() {
  if (keys_.empty()) return "";
  std::string k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

int KeyDecoder::MillisecondsUntilTimeout() const {
  if (pending_.empty()) return -1;
  return idle_ms_ >= kEscDelayMs ? 0 : kEscDelayMs - idle_ms_;
}

void KeyDecoder::Decode(bool timed_out) {
  size_t pos = 0;
  while (pos < pending_.size()) {
    Step step = DecodeOne(std::string_view(pending_).substr(pos), timed_out);
    if (step.used == 0) break;
    // A key begun before a flush went with the keys flushed.
    const bool dropped = pos < dropped_;
    if (!step.key.empty() && !dropped) keys_.push_back(std::move(step.key));
    pos += step.used;
  }
  pending_.erase(0, pos);
  dropped_ = dropped_ > pos ? dropped_ - pos : 0;
  if (pending_.empty()) idle_ms_ = 0;
}

KeyDecoder::Step KeyDecoder::DecodeOne(std::string_view s, bool timed_out) const {
  const unsigned char b = s[0];
  if (b == kEsc) return DecodeEscape(s, timed_out);
  if (b == 13 || b == 10) return {1, "\r"};
  if (b == 127 || b == 8) return {1, "\b"};
  if (b == 0) return {1, ExtendedKey(3)};  // Ctrl-@, as the PC gives it
  if (b < 0x80) return {1, std::string(1, char(b))};
  return DecodeHighByte(s, timed_out);
}

KeyDecoder::Step KeyDecoder::DecodeEscape(std::string_view s, bool timed_out) const {
  const std::string esc(1, kEsc);
  if (s.size() < 2) return timed_out ? Step{1, esc} : Step{};
  const char c = s[1];
  if (c == '[') return DecodeCsi(s, 2, false, timed_out);
  if (c == 'O') {
    if (s.size() < 3) return timed_out ? Step{2, AltLetter('o')} : Step{};
    return DecodeSs3(s, 2, false, timed_out);
  }
  if (c == kEsc) {
    // ESC ESC [ ... is rxvt's Alt + a sequence; otherwise the first Esc is
    // a key of its own and the second starts afresh.
    if (s.size() < 3) return timed_out ? Step{1, esc} : Step{};
    if (s[2] == '[') return DecodeCsi(s, 3, true, timed_out);
    if (s[2] == 'O') {
      if (s.size() < 4) return timed_out ? Step{1, esc} : Step{};
      return DecodeSs3(s, 3, true, timed_out);
    }
    return {1, esc};
  }
  // Esc and a digit at once: F1-F9, F10 for 0 (for terminals that keep the
  // function keys for themselves).
  if (c >= '1' && c <= '9') return {2, NamedKey(kF1 + (c - '1'), 0)};
  if (c == '0') return {2, NamedKey(kF1 + 9, 0)};
  if (IsLetter((unsigned char)c)) return {2, AltLetter(c)};
  return {1, esc};
}

KeyDecoder::Step KeyDecoder::DecodeCsi(std::string_view s, size_t start, bool alt,
                                       bool timed_out) const {
  const int alt_mods = alt ? kAlt : 0;
  // Linux console F1-F5: ESC [ [ A..E.
  if (start < s.size() && s[start] == '[') {
    if (start + 1 >= s.size()) return timed_out ? Step{s.size(), ""} : Step{};
    const char c = s[start + 1];
    if (c >= 'A' && c <= 'E') return {start + 2, NamedKey(kF1 + (c - 'A'), alt_mods)};
    return {start + 2, ""};
  }
  size_t j = start;
  while (j < s.size() && (unsigned char)s[j] >= 0x30 && (unsigned char)s[j] <= 0x3F) ++j;
  const size_t params_end = j;
  // rxvt ends shifted keys in '$' (ESC [ 3 $); other intermediates are
  // followed by a final byte.
  const bool rxvt_shift = j < s.size() && s[j] == '$' && j > start;
  if (!rxvt_shift)
    while (j < s.size() && (unsigned char)s[j] >= 0x20 && (unsigned char)s[j] <= 0x2F) ++j;
  if (j >= s.size()) {
    if (j - start > kMaxSequence || timed_out) return {s.size(), ""};
    return {};
  }
  const unsigned char final_byte = s[j];
  if (!rxvt_shift && (final_byte < 0x40 || final_byte > 0x7E))
    return {j, ""};  // broken off: drop what came so far
  const size_t used = j + 1;
  const std::string_view param_text = s.substr(start, params_end - start);
  if (!param_text.empty() && param_text[0] >= '<' && param_text[0] <= '?')
    return {used, ""};  // private replies and mouse reports
  if (params_end != j && !rxvt_shift) return {used, ""};
  const std::vector<int> params = ParseParams(param_text);
  const int first = params[0];

  switch (final_byte) {
    case '~':
      if (first == 27 && params.size() >= 3)  // modifyOtherKeys
        return {used, ModifiedChar(params[2], ModsOf(params[1]) | alt_mods)};
      return {used, TildeKey(first, (params.size() >= 2 ? ModsOf(params[1]) : 0) | alt_mods)};
    case '^':
      return {used, TildeKey(first, kCtrl | alt_mods)};
    case '$':
      return {used, TildeKey(first, kShift | alt_mods)};
    case '@':
      return {used, first < 0 ? "" : TildeKey(first, kCtrl | kShift | alt_mods)};
    case 'Z':
      return {used, ExtendedKey(15)};  // Shift-Tab
    case 'u':
      if (first < 0) return {used, ""};
      return {used, ModifiedChar(first, (params.size() >= 2 ? ModsOf(params[1]) : 0) | alt_mods)};
    case 'M':
      // An X10 mouse report carries three more bytes.
      if (first < 0 && params.size() == 1) {
        if (s.size() < used + 3) return timed_out ? Step{s.size(), ""} : Step{};
        return {used + 3, ""};
      }
      return {used, ""};
    default:
      break;
  }
  if (const int named = LetterNamed(char(final_byte)); named >= 0)
    return {used, NamedKey(named, LetterMods(params) | alt_mods)};
  if (const int named = RxvtArrow(char(final_byte)); named >= 0)
    return {used, NamedKey(named, kShift | alt_mods)};
  return {used, ""};
}

KeyDecoder::Step KeyDecoder::DecodeSs3(std::string_view s, size_t start, bool alt,
                                       bool timed_out) const {
  const int alt_mods = alt ? kAlt : 0;
  size_t j = start;
  while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
  if (j >= s.size()) {
    if (j - start > kMaxSequence || timed_out) return {s.size(), ""};
    return {};
  }
  const unsigned char final_byte = s[j];
  if (final_byte < 0x40 || final_byte > 0x7E) {
    // Not a sequence after all: Alt-O, and the byte goes on as typed.
    if (j == start) return {start, AltLetter('o')};
    return {j, ""};
  }
  const size_t used = j + 1;
  const std::vector<int> params = ParseParams(s.substr(start, j - start));
  const int mods = LetterMods(params) | alt_mods;
  if (const int named = LetterNamed(char(final_byte)); named >= 0)
    return {used, NamedKey(named, mods)};
  if (const int named = RxvtArrow(char(final_byte)); named >= 0)
    return {used, NamedKey(named, kCtrl | mods)};
  // The keypad in application mode.
  if (final_byte >= 'p' && final_byte <= 'y')
    return {used, std::string(1, char('0' + final_byte - 'p'))};
  switch (final_byte) {
    case 'M':
      return {used, "\r"};
    case 'I':
      return {used, "\t"};
    case 'j':
      return {used, "*"};
    case 'k':
      return {used, "+"};
    case 'l':
      return {used, ","};
    case 'm':
      return {used, "-"};
    case 'n':
      return {used, "."};
    case 'o':
      return {used, "/"};
    case 'X':
      return {used, "="};
    default:
      return {used, ""};
  }
}

KeyDecoder::Step KeyDecoder::DecodeHighByte(std::string_view s, bool timed_out) const {
  const unsigned char b = s[0];
  const size_t length = (b >= 0xC2 && b <= 0xDF)   ? 2
                        : (b >= 0xE0 && b <= 0xEF) ? 3
                        : (b >= 0xF0 && b <= 0xF4) ? 4
                                                   : 0;
  if (!utf8_ || length == 0) return {1, MetaKey(b)};
  char32_t code = b & (0xFF >> (length + 1));
  for (size_t k = 1; k < length; ++k) {
    if (k >= s.size()) return timed_out ? Step{1, MetaKey(b)} : Step{};
    const unsigned char c = s[k];
    const Utf8ByteRange range = Utf8ContinuationRange(b, int(k));
    // A byte that continues no character: the lead carried the meta bit.
    // A continuation out of range is broken UTF-8 and is dropped.
    if (c < 0x80 || c > 0xBF) return {1, MetaKey(b)};
    if (c < range.low || c > range.high) return {1, ""};
    code = (code << 6) | (c & 0x3F);
  }
  if (characters_) return {length, std::string(s.substr(0, length))};
  const int byte = UnicodeToCp437(code);
  return {length, byte > 0 ? std::string(1, char(byte)) : ""};
}

}  // namespace tabrook
