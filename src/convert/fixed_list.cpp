/*
 * Works out the line length and line end size from a list's first bytes, and the record count from
 * its size alone.
 */
#include "convert/fixed_list.h"

#include "lists/line_end.h"

namespace tabrook {

std::optional<int> FirstLineLength(std::string_view head) {
  const bool lf = LineEndOf(head) == LineEnd::kLf;
  const size_t end = lf ? head.find('\n') : head.find("\r\n");
  if (end == std::string_view::npos) return std::nullopt;
  return int(end);
}

int LineEndBytesOf(std::string_view head) {
  return LineEndOf(head) == LineEnd::kLf ? 1 : 2;
}

int64_t FixedRecordCount(int64_t size, int record_length) {
  if (size <= 0 || record_length <= 0) return 0;
  // Rounds up: 105 bytes in records of 50 give 154 / 50 = 3, the last one short.
  return (size + record_length - 1) / record_length;
}

}  // namespace tabrook
