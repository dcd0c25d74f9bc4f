#pragma once
// Takes a fuzzer's bytes apart into the arguments of a call: small numbers
// from single bytes and texts up to a separator byte, so that every input
// means something and a mutation of one byte changes one argument.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tabrook::fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  bool empty() const { return rest_.empty(); }
  std::string_view rest() const { return rest_; }

  // One byte (0 when the input has run out).
  uint8_t Byte() {
    if (rest_.empty()) return 0;
    const uint8_t b = uint8_t(rest_.front());
    rest_.remove_prefix(1);
    return b;
  }
  // A number from 0 to max, from one byte.
  int Number(int max) { return max <= 0 ? 0 : Byte() % (max + 1); }
  // The bytes up to the next `separator` (which is taken too), or all the rest.
  std::string_view Text(char separator) {
    const size_t at = rest_.find(separator);
    const std::string_view text = rest_.substr(0, at);
    rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
    return text;
  }
  // Everything left.
  std::string_view Rest() {
    const std::string_view all = rest_;
    rest_ = {};
    return all;
  }

 private:
  std::string_view rest_;
};

}  // namespace tabrook::fuzz
