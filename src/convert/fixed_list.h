#pragma once
// A list of fixed-length records. When its records end with line ends,
// record k is line k, whatever its length: a short one has blank columns,
// the bytes of a long one past the record length are left out, and a tail
// of only line ends and Ctrl-Z bytes holds no record. Otherwise record k
// (from 1) is the L bytes from (k - 1) * L, and a last record may be short.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tabrook {

// The length of the first line, when the bytes (a list's first
// kLineEndProbeBytes) hold a line end.
std::optional<int> FirstLineLength(std::string_view head);
// D, the bytes of each line end of such a list: 2 for CR-LF, 1 for LF.
int LineEndBytesOf(std::string_view head);

// How many records a list of `size` bytes without line ends holds. A last
// record that the list ends in the middle of counts too, so that no byte
// is left out.
int64_t FixedRecordCount(int64_t size, int record_length);

}  // namespace tabrook
