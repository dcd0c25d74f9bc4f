#pragma once
// How a list's records end: CR-LF, or LF alone as most Linux programs write
// them. A list has one line end, decided once from its first line end.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tabrook {

enum class LineEnd : uint8_t { kCrLf, kLf };

// The bytes at a list's start that decide its line end.
inline constexpr size_t kLineEndProbeBytes = 64 * 1024;

// LF when the first LF in `head` has no CR right before it; CR-LF
// otherwise, and for bytes without a LF.
LineEnd LineEndOf(std::string_view head);

// The bytes written after each record.
inline std::string_view LineEndBytes(LineEnd end) {
  return end == LineEnd::kLf ? std::string_view("\n") : std::string_view("\r\n");
}

// The byte that ends a record: CR (a LF right after it goes with it) or LF.
inline char RecordEndByte(LineEnd end) {
  return end == LineEnd::kLf ? '\n' : '\r';
}

}  // namespace tabrook
