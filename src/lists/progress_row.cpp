#include "lists/progress_row.h"

#include <algorithm>
#include <numeric>

namespace tabrook {

namespace {

// The blanks wanted between two neighbours: a counter's text brings its
// own leading blank, anything else after a counter or a label is kept one
// blank apart.
int GapBefore(const RowPiece& next) {
  return next.counter ? 0 : 1;
}

}  // namespace

void SplitLabel(const std::string& text, int col, std::vector<RowPiece>& pieces) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) break;
    size_t end = i;
    while (end < text.size() &&
           !(text[end] == ' ' && (end + 1 == text.size() || text[end + 1] == ' ')))
      ++end;
    pieces.push_back({col + int(i), text.substr(i, end - i), false});
    i = end;
  }
}

std::vector<int> LayOutRow(std::vector<RowPiece>& pieces, int left, int right) {
  const size_t n = pieces.size();
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return pieces[a].col < pieces[b].col; });
  const auto piece = [&](size_t k) -> RowPiece& { return pieces[order[k]]; };
  const auto width = [&](size_t k) { return int(piece(k).text.size()); };
  const auto gap = [&](size_t k) { return k == 0 ? 0 : GapBefore(piece(k)); };
  std::vector<int> at(n);
  // Left to right: each piece where the window puts it, or later when the
  // one before needs the room; then, past the edge, right to left as close
  // together as the row needs. False when even that starts before `left`.
  const auto lay_out = [&] {
    int next_free = left;
    for (size_t k = 0; k < n; ++k) {
      at[k] = std::max(piece(k).col, next_free + gap(k));
      next_free = at[k] + width(k);
    }
    if (n == 0 || next_free - 1 <= right) return true;
    int limit = right + 1;
    for (size_t k = n; k-- > 0;) {
      at[k] = std::min(at[k], limit - width(k));
      limit = at[k] - gap(k);
    }
    return at[0] >= left;
  };
  if (!lay_out()) {
    // The counters' leading blanks go, and if that is not room enough
    // either the row is cut at the edge.
    for (RowPiece& p : pieces)
      if (p.counter && !p.text.empty() && p.text.front() == ' ') p.text.erase(0, 1);
    if (!lay_out()) {
      int next_free = left;
      for (size_t k = 0; k < n; ++k) {
        at[k] = std::min(next_free + gap(k), right + 1);
        next_free = at[k] + width(k);
      }
    }
  }
  std::vector<int> cols(n);
  for (size_t k = 0; k < n; ++k) cols[order[k]] = at[k];
  return cols;
}

}  // namespace tabrook
