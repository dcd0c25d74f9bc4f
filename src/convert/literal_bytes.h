#pragma once
// Literal translation over raw bytes: the byte-value lists typed in the
// form ("13,10"), the preview of a translation on a sample, and the
// translator that a run feeds block by block. Pure; no screen, no files.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/translate_pairs.h"

namespace tabrook {

// The bytes a list of decimal values describes ("65,66" gives "AB"). The
// text is cleaned in place: everything but digits and commas goes, runs of
// commas become one, a leading and then a trailing comma go, and a value
// that is no byte (four or more digits, or 256-999) is overwritten by as
// many blanks as it has characters; it gives nothing.
std::string ParseByteValues(std::string& text);

// The text translated as a sample is shown: at each position the first pair
// (in pair order) whose search bytes stand there gives its replacement, and
// the matched bytes are skipped; otherwise the byte is kept. Replaced bytes
// are never looked at again.
void PreviewLiteral(std::string& text, const TranslatePairs& pairs);

// The translation of a run. Each byte costs one look-up in a table of first
// bytes: only the pair standing last among those that begin with that byte
// is tried there. A run of pairs whose search sequences begin with
// different bytes gives what PreviewLiteral gives.
class LiteralTranslator {
 public:
  explicit LiteralTranslator(const TranslatePairs& pairs);

  // Translates the front of `block` onto `out` and gives how many bytes it
  // used. A block that is not the last of the file is scanned only up to the
  // longest search length before its end, so that a sequence running into
  // the next block is found when the next block starts with it; the last
  // block is scanned to its end, and a sequence running past it does not
  // match. At least one byte is used.
  size_t Translate(std::string_view block, bool last, std::string& out) const;
  // The same into `out`, which has room for OutputBound(block.size())
  // bytes; `made` is how many it wrote.
  size_t Translate(std::string_view block, bool last, char* out, size_t& made) const;
  // The most bytes the translation of `block_bytes` bytes can make.
  size_t OutputBound(size_t block_bytes) const { return block_bytes * growth_; }

  size_t longest_search() const { return longest_; }

 private:
  // The first position from `from` on, before `to`, of a byte that begins
  // a pair; `to` when there is none.
  size_t NextFirstByte(std::string_view block, size_t from, size_t to) const;

  const TranslatePairs& pairs_;
  std::array<uint16_t, 256> first_byte_{};  // pair number + 1; 0 for none
  int only_first_ = -1;                     // the one first byte of all pairs, or -1
  size_t longest_ = 0;
  size_t growth_ = 1;  // the longest replacement, and at least 1
};

}  // namespace tabrook
