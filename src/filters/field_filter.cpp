#include "filters/field_filter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tabrook {

namespace {

// Replaces every occurrence of `pattern` in the n bytes at p by ".5", left
// to right in one pass; gives the new size. ".5" holds no byte of any
// pattern, so a replacement never makes a new occurrence: one pass leaves
// none, as searching again from the start would.
size_t ReplaceHalf(char* p, size_t n, std::string_view pattern) {
  constexpr std::string_view kHalf = ".5";
  const std::string_view text(p, n);
  const size_t found = text.find(pattern);
  if (found == std::string_view::npos) return n;
  size_t out = found;
  size_t in = found;
  while (in < n) {
    if (text.substr(in, pattern.size()) == pattern) {
      // out <= in, so the two bytes land on bytes already read.
      p[out++] = kHalf[0];
      p[out++] = kHalf[1];
      in += pattern.size();
    } else {
      p[out++] = p[in++];
    }
  }
  return out;
}

// Copies the n bytes at `from` to `to` (to <= from, or apart) but those
// that `kept` gives 0 for; gives how many are kept. No branch on the bytes,
// so that where the deleted ones fall costs nothing.
size_t CopyKept(const char* from, size_t n, char* to, const std::array<size_t, 256>& kept) {
  size_t count = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = from[i];
    to[count] = c;
    count += kept[static_cast<unsigned char>(c)];
  }
  return count;
}

#if defined(__SSE2__)
using DeletedBytes = std::array<std::array<char, 16>, 5>;

// Which bytes of a chunk of 16 equal one of the five deleted bytes.
uint32_t DeletedIn(__m128i chunk, const DeletedBytes& deleted) {
  const auto equal = [&](size_t k) {
    return _mm_cmpeq_epi8(chunk, _mm_load_si128(reinterpret_cast<const __m128i*>(&deleted[k])));
  };
  const __m128i any = _mm_or_si128(_mm_or_si128(equal(0), equal(1)),
                                   _mm_or_si128(equal(2), _mm_or_si128(equal(3), equal(4))));
  return uint32_t(_mm_movemask_epi8(any));
}

__m128i Load(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
void Store(char* p, __m128i chunk) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), chunk);
}

// CopyKept 16 bytes at a time, with 16 bytes of room to read past `from`
// + n and to write past the bytes kept. A chunk without a deleted byte is
// stored whole; in the others each run of kept bytes is, from where it
// starts, and the next run's store overwrites what the one before wrote
// past its end.
size_t CopyKeptChunks(const char* from, size_t n, char* to, const DeletedBytes& bytes) {
  char* out = to;
  for (size_t p = 0; p < n; p += 16) {
    const __m128i chunk = Load(from + p);
    const unsigned size = unsigned(std::min<size_t>(16, n - p));
    uint32_t deleted = DeletedIn(chunk, bytes) & ((1u << size) - 1);
    if (deleted == 0) {
      Store(out, chunk);
      out += size;
      continue;
    }
    unsigned run = 0;  // where the run of kept bytes starts
    for (; deleted != 0; deleted &= deleted - 1) {
      const unsigned end = unsigned(__builtin_ctz(deleted));
      Store(out, Load(from + p + run));
      out += end - run;
      run = end + 1;
    }
    Store(out, Load(from + p + run));
    out += size - run;
  }
  return size_t(out - to);
}

// 16 bytes at a time, with the same room.
void CopyChunks(const char* from, size_t n, char* to) {
  for (size_t p = 0; p < n; p += 16) Store(to + p, Load(from + p));
}
#endif

}  // namespace

FieldFilter::FieldFilter(const FilterCodes& codes) : codes_(codes) {
  kept_.fill(1);
  bool before_trim[256] = {};
  auto erase = [&](char c, bool before) {
    kept_[static_cast<unsigned char>(c)] = 0;
    before_trim[static_cast<unsigned char>(c)] |= before;
    deletes_ = true;
  };
  if (codes.quotes == 1 || codes.quotes == 2) erase('"', true);
  if (codes.quotes == 2) erase(',', true);
  if (codes.spaces == 4) erase(' ', false);
  if (codes.periods == 1) erase('.', false);
  if (codes.hyphens == 1) erase('-', false);
  size_t deleted = 0;
  for (int c = 0; c < 256; ++c)
    if (kept_[size_t(c)] == 0) deleted_[deleted++].fill(char(c));
  for (size_t i = deleted; i < deleted_.size(); ++i) deleted_[i] = deleted_[0];
  trim_right_ = codes.spaces == 2 || codes.spaces == 3;
  trim_left_ = codes.spaces == 1 || codes.spaces == 3;
  // The trimming comes after the quote filters, so it passes over the
  // quotes and commas they delete as over blanks.
  for (int c = 0; c < 256; ++c) trimmed_[size_t(c)] = c <= 32 || before_trim[c];
}

// The filters run in one pass, in the order the settings name them: the
// quote filters, then the trimming, then the blank, period and hyphen
// deletions. The ends the trimming cuts are the same whether the quotes go
// first or are passed over, and no deleted byte is a blank while a trim is
// on (deleting every blank is the other spaces choice), so deleting every
// marked byte between the ends in one copy gives what the steps give.
size_t FieldFilter::Filter(const char* from, size_t n, char* to) const {
  const size_t first = Trim(from, n);
  size_t kept = n - first;
  if (deletes_)
    kept = CopyKept(from + first, kept, to, kept_);
  else if (kept > 0 && to != from + first)
    std::memmove(to, from + first, kept);
  return ReplaceHalves(to, kept);
}

size_t FieldFilter::FilterPadded(const char* from, size_t n, char* to) const {
#if defined(__SSE2__)
  const size_t first = Trim(from, n);
  size_t kept = n - first;
  if (deletes_)
    kept = CopyKeptChunks(from + first, kept, to, deleted_);
  else
    CopyChunks(from + first, kept, to);
  return ReplaceHalves(to, kept);
#else
  return Filter(from, n, to);
#endif
}

// One call for the fields of a record, with the steps of each field
// inlined: most fields are short, so what a call costs would count.
__attribute__((flatten)) size_t FieldFilter::FilterJoined(std::span<const std::string_view> fields,
                                                          char* to) const {
  char* out = to;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) *out++ = ',';
    out += FilterPadded(fields[i].data(), fields[i].size(), out);
  }
  return size_t(out - to);
}

// Cuts the trimmed bytes off the end of the n bytes at `from` (n becomes
// the end) and gives where the kept ones start.
inline size_t FieldFilter::Trim(const char* from, size_t& n) const {
  if (trim_right_)
    while (n > 0 && trimmed_[static_cast<unsigned char>(from[n - 1])]) --n;
  size_t first = 0;
  if (trim_left_)
    while (first < n && trimmed_[static_cast<unsigned char>(from[first])]) ++first;
  return first;
}

inline size_t FieldFilter::ReplaceHalves(char* text, size_t n) const {
  if (codes_.half == 1) {
    for (std::string_view pattern : {"1/2", "1 / 2", "1/ 2", "1 /2"})
      n = ReplaceHalf(text, n, pattern);
  }
  return n;
}

void FieldFilter::Apply(std::string& field) const {
  field.resize(Filter(field.data(), field.size(), field.data()));
}

void FilterFieldText(std::string& field, const FilterCodes& codes) {
  FieldFilter(codes).Apply(field);
}

}  // namespace tabrook
