#include "convert/fixed_list.h"

namespace tabrook {

std::optional<int> FirstLineLength(std::string_view head) {
  const size_t crlf = head.find("\r\n");
  if (crlf == std::string_view::npos) return std::nullopt;
  return int(crlf);
}

int64_t FixedRecordCount(int64_t size, int record_length) {
  if (size <= 0 || record_length <= 0) return 0;
  return (size + record_length - 1) / record_length;
}

}  // namespace tabrook
