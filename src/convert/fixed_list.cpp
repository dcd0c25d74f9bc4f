#include "convert/fixed_list.h"

namespace tabrook {

std::optional<int> FirstLineLength(std::string_view head) {
  const size_t crlf = head.find("\r\n");
  if (crlf == std::string_view::npos) return std::nullopt;
  return int(crlf);
}

int64_t FixedRecordCount(int64_t size, int record_length, int delimiter) {
  const int64_t step = int64_t(record_length) + delimiter;
  if (size <= 0 || step <= 0) return 0;
  return (size + step - 1) / step;
}

}  // namespace tabrook
