#pragma once
// A list of fixed-length records: record k (from 1) is the L bytes from
// (k - 1) * (L + D), D being 2 when every record ends in CR-LF and 0 when
// the records follow each other directly.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tabrook {

// The length of the first line, when the bytes hold a CR-LF.
std::optional<int> FirstLineLength(std::string_view head);

// How many records a list of `size` bytes holds. A last record that the
// list ends in the middle of counts too, so that no byte is left out.
int64_t FixedRecordCount(int64_t size, int record_length, int delimiter);

}  // namespace tabrook
