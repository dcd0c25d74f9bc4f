#include "lists/delimited.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tabrook {

namespace {

constexpr char kComma = ',', kQuote = '"';

// The bytes that a value cannot hold outside quotes and read back the same.
constexpr auto kNeedsQuotes = [] {
  std::array<bool, 256> table{};
  for (const unsigned char c : {',', '"', '\r', '\n'}) table[c] = true;
  return table;
}();

template <typename Field>
void JoinAny(std::span<const Field> fields, int m, std::string& out) {
  for (int i = 0; i < m; ++i) {
    if (i > 0) out += kComma;
    if (size_t(i) < fields.size()) out.append(fields[size_t(i)]);
  }
}

// Calls on_separator(position) for each comma outside quotes, from the
// left, while it gives true. Records are scanned 16 bytes at a time: the
// commas and quotes of a chunk as bit masks, the quotes' running parity
// telling which commas stand inside quotes, so a record costs a few
// instructions a chunk and one call per field.
template <typename OnSeparator>
void ForEachSeparator(std::string_view record, OnSeparator&& on_separator) {
  const char* data = record.data();
  const size_t size = record.size();
  bool inside = false;
  size_t at = 0;
#if defined(__SSE2__)
  const __m128i commas16 = _mm_set1_epi8(kComma), quotes16 = _mm_set1_epi8(kQuote);
  // The masks of the bytes from `at` on; gives false when on_separator did.
  const auto step = [&](uint32_t commas, uint32_t quotes, unsigned bytes) {
    if (quotes != 0 || inside) {
      // Bit k of `within`: an odd number of quotes up to byte k.
      uint32_t within = quotes;
      within ^= within << 1;
      within ^= within << 2;
      within ^= within << 4;
      within ^= within << 8;
      if (inside) within = ~within;
      commas &= ~within;
      inside = (within >> (bytes - 1)) & 1;
    }
    for (; commas != 0; commas &= commas - 1)
      if (!on_separator(at + size_t(__builtin_ctz(commas)))) return false;
    return true;
  };
  const auto masks = [&](size_t from, uint32_t& commas, uint32_t& quotes) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
    commas = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, commas16)));
    quotes = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, quotes16)));
  };
  uint32_t commas = 0, quotes = 0;
  for (; at + 16 <= size; at += 16) {
    masks(at, commas, quotes);
    if (!step(commas, quotes, 16)) return;
  }
  if (at < size && size >= 16) {
    // The last bytes through the 16 that end the record, the ones already
    // looked at shifted out.
    const unsigned rest = unsigned(size - at), seen = 16 - rest;
    masks(size - 16, commas, quotes);
    step(commas >> seen, quotes >> seen, rest);
    return;
  }
#endif
  for (; at < size; ++at) {
    if (data[at] == kQuote)
      inside = !inside;
    else if (data[at] == kComma && !inside && !on_separator(at))
      return;
  }
}

}  // namespace

int CountFields(std::string_view record) {
  if (record.empty()) return 0;
  int commas = 0;
  ForEachSeparator(record, [&](size_t) {
    ++commas;
    return true;
  });
  return commas + 1;
}

int SplitFields(std::string_view record, std::span<std::string_view> fields) {
  size_t surplus = 0;
  return SplitFields(record, fields, surplus);
}

int SplitFields(std::string_view record, std::span<std::string_view> fields, size_t& surplus) {
  const size_t n = fields.size();
  surplus = n == 0 ? 0 : record.size();
  if (record.empty() || n == 0) {
    std::fill(fields.begin(), fields.end(), std::string_view());
    return 0;
  }
  size_t start = 0, i = 0;
  const char* const data = record.data();
  ForEachSeparator(record, [&](size_t c) {
    fields[i++] = std::string_view(data + start, c - start);  // start <= c < size
    start = c + 1;
    if (i < n) return true;
    surplus = c;  // the array is full: the rest is dropped
    return false;
  });
  if (i < n) fields[i++] = record.substr(start);  // empty after a final separator
  std::fill(fields.begin() + std::ptrdiff_t(i), fields.end(), std::string_view());
  return int(i);
}

int SplitFields(std::string_view record, int n, std::vector<std::string_view>& fields) {
  fields.resize(size_t(std::max(n, 0)));
  return SplitFields(record, std::span<std::string_view>(fields));
}

void JoinFields(std::span<const std::string_view> fields, int m, std::string& out) {
  JoinAny(fields, m, out);
}

void JoinFields(std::span<const std::string> fields, int m, std::string& out) {
  JoinAny(fields, m, out);
}

bool NeedsQuotes(std::string_view value) {
  for (const char c : value)
    if (kNeedsQuotes[static_cast<unsigned char>(c)]) return true;
  return false;
}

void QuoteField(std::string_view value, QuoteMode mode, std::string& out) {
  if (mode == QuoteMode::kNeeded && !NeedsQuotes(value)) {
    out.append(value);
    return;
  }
  out += kQuote;
  for (size_t p = 0; p < value.size();) {
    const size_t quote = std::min(value.find(kQuote, p), value.size());
    out.append(value.substr(p, quote - p));
    if (quote == value.size()) break;
    out.append(2, kQuote);  // a quote inside quotes is written twice
    p = quote + 1;
  }
  out += kQuote;
}

std::string QuoteField(std::string_view value, QuoteMode mode) {
  std::string out;
  QuoteField(value, mode, out);
  return out;
}

void UnquoteField(std::string_view field, std::string& out) {
  out.clear();
  bool inside = false;
  for (size_t p = 0; p < field.size();) {
    const size_t quote = std::min(field.find(kQuote, p), field.size());
    out.append(field.substr(p, quote - p));
    if (quote == field.size()) break;
    if (inside && quote + 1 < field.size() && field[quote + 1] == kQuote) {
      out += kQuote;  // a doubled quote inside quotes stands for one
      p = quote + 2;
    } else {
      inside = !inside;
      p = quote + 1;
    }
  }
}

std::string UnquoteField(std::string_view field) {
  std::string out;
  UnquoteField(field, out);
  return out;
}

std::span<std::string> FieldRewrite::Split(std::string_view record) {
  views_.resize(values_.size());
  size_t surplus = record.size();
  SplitFields(record, views_, surplus);
  for (size_t i = 0; i < values_.size(); ++i) values_[i].assign(views_[i]);
  surplus_.assign(record.substr(surplus));
  return values_;
}

std::string_view FieldRewrite::Join() {
  joined_.clear();
  JoinFields(std::span<const std::string>(values_), n_, joined_);
  joined_.append(surplus_);
  return joined_;
}

std::string* FieldRewrite::SplitOne(std::string_view record, int target) {
  if (record.empty() || target < 1 || target > n_) return nullptr;
  const size_t field = size_t(target), n = size_t(n_);
  // Separator k (1-based) ends field k; the n-1-th tells that the record
  // has n fields.
  const size_t wanted = std::max(field, n - 1);
  size_t found = 0, begin = 0, end = record.size();
  ForEachSeparator(record, [&](size_t c) {
    ++found;
    if (found == field - 1) begin = c + 1;
    if (found == field) end = c;
    return found < wanted;
  });
  if (found + 1 < n) return nullptr;
  record_ = record;
  begin_ = begin;
  end_ = end;
  one_.assign(record.substr(begin, end - begin));
  return &one_;
}

std::string_view FieldRewrite::JoinOne(bool& changed) {
  changed = one_ != record_.substr(begin_, end_ - begin_);
  if (!changed) return record_;
  joined_.assign(record_.substr(0, begin_));
  joined_.append(one_);
  joined_.append(record_.substr(end_));
  return joined_;
}

}  // namespace tabrook
