#pragma once
// Turns the bytes a terminal sends into key strings ("", one character, or
// NUL + PC scan code). It is fed bytes and told how much time passed; it
// reads no clock and makes no system call, so every sequence and the Esc
// delay can be tested from tables.

#include <deque>
#include <string>
#include <string_view>

namespace tabrook {

class KeyDecoder {
 public:
  // A lone Esc (or an unfinished sequence) is taken as it stands once no
  // further byte has followed for this long.
  static constexpr int kEscDelayMs = 50;

  // utf8: typed characters arrive as UTF-8; otherwise bytes above 127 carry
  // the meta bit.
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  // On: a typed character outside ASCII is given as its UTF-8 bytes;
  // off (at start): as its code page 437 byte, or refused.
  void SetCharacterKeys(bool on) { characters_ = on; }

  // Bytes just read from the terminal.
  void Feed(std::string_view bytes);
  // Time that passed without new bytes.
  void Elapse(int milliseconds);

  bool HasKey() const { return !keys_.empty(); }
  // Whether the key is among the decoded ones waiting.
  bool Holds(const std::string& key) const;
  // The next decoded key string, or "".
  std::string Next();
  // Discards the decoded keys, and the key that the bytes still pending
  // become (a lone Esc waiting for its delay, the start of a sequence whose
  // rest is still to come, so that the rest is never typed as text).
  void DropKeys();

  // Whether bytes wait for more input or for the delay to end.
  bool Pending() const { return !pending_.empty(); }
  // Milliseconds until the delay resolves the pending bytes; -1 when none.
  int MillisecondsUntilTimeout() const;

 private:
  // Result of decoding at the front of the pending bytes: how many bytes
  // were used (0: more bytes are needed) and the key ("" for a swallowed
  // sequence).
  struct Step {
    size_t used = 0;
    std::string key;
  };

  void Decode(bool timed_out);
  Step DecodeOne(std::string_view s, bool timed_out) const;
  Step DecodeEscape(std::string_view s, bool timed_out) const;
  Step DecodeCsi(std::string_view s, size_t start, bool alt, bool timed_out) const;
  Step DecodeSs3(std::string_view s, size_t start, bool alt, bool timed_out) const;
  Step DecodeHighByte(std::string_view s, bool timed_out) const;

  bool utf8_;
  bool characters_ = false;
  std::string pending_;
  size_t dropped_ = 0;  // leading bytes of pending_ whose key is discarded
  int idle_ms_ = 0;
  std::deque<std::string> keys_;
};

}  // namespace tabrook
