/*
 * Tells CR-LF from LF by the first LF alone.
 */
#include "lists/line_end.h"

namespace tabrook {

LineEnd LineEndOf(std::string_view head) {
  const size_t lf = head.find('\n');
  // Without lf > 0, a leading LF would index before head.
  if (lf == std::string_view::npos || (lf > 0 && head[lf - 1] == '\r')) return LineEnd::kCrLf;
  return LineEnd::kLf;
}

}  // namespace tabrook
