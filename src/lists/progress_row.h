#pragma once
// Where the labels and counters of a progress window's row go. A counter
// stands where the window puts it while it has room; one that outgrows the
// blanks before the next label pushes the rest of the row right, and a row
// that then passes the window's right edge is drawn closer together, so a
// counter of many digits never runs into a label nor over the border.

#include <string>
#include <vector>

namespace tabrook {

struct RowPiece {
  int col;  // where the window puts it
  std::string text;
  bool counter = false;  // else a label's words
};

// The column of each piece, in the order given, between the window's
// columns `left` and `right`. A row too long even close together loses the
// counters' leading blanks (their texts change) and, if that is not enough,
// is cut at `right`: a piece may then start past it.
std::vector<int> LayOutRow(std::vector<RowPiece>& pieces, int left, int right);

// A label's text as pieces: its runs of words (single blanks kept inside,
// split at two or more) at their columns.
void SplitLabel(const std::string& text, int col, std::vector<RowPiece>& pieces);

}  // namespace tabrook
