#include "lists/delimited.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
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

// Bit k: the byte k of a chunk of kBits stands inside quotes (or is the
// quote that opens them), counted from the chunk's quote mask and whether
// the chunk starts inside quotes: an odd number of quotes up to byte k.
template <unsigned kBits>
uint32_t WithinQuotes(uint32_t quotes, bool inside) {
  uint32_t within = quotes;
  within ^= within << 1;
  within ^= within << 2;
  within ^= within << 4;
  within ^= within << 8;
  if constexpr (kBits > 16) within ^= within << 16;
  return inside ? ~within : within;
}

#if defined(__SSE2__)
struct Masks16 {
  static constexpr unsigned kBytes = 16;
  static void Of(const char* at, uint32_t& commas, uint32_t& quotes) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    commas = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(kComma))));
    quotes = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(kQuote))));
  }
};
#endif

// Feeds the record's bytes from `at` to the scan (its Chunk(at, commas,
// quotes, bytes), which gives false to stop) in chunks of Masks::kBytes,
// the last through the chunk that ends the record with the bytes already
// looked at shifted out, and moves `at` past them; records shorter than a
// chunk are left as they are. Gives false once the scan stopped.
template <typename Masks, typename Scan>
bool FeedChunks(std::string_view record, size_t& at, Scan& scan) {
  constexpr unsigned kBytes = Masks::kBytes;
  const char* data = record.data();
  const size_t size = record.size();
  if (size < kBytes) return true;
  uint32_t commas = 0, quotes = 0;
  for (; at + kBytes <= size; at += kBytes) {
    Masks::Of(data + at, commas, quotes);
    if (!scan.Chunk(at, commas, quotes, kBytes)) return false;
  }
  if (at == size) return true;
  // The bytes already looked at shifted out.
  const unsigned rest = unsigned(size - at), seen = kBytes - rest;
  Masks::Of(data + size - kBytes, commas, quotes);
  const bool more = scan.Chunk(at, commas >> seen, quotes >> seen, rest);
  at = size;
  return more;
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
  struct Separators {
    OnSeparator& on_separator;
    bool& inside;
    bool Chunk(size_t from, uint32_t commas, uint32_t quotes, unsigned bytes) {
      if (quotes != 0 || inside) {
        const uint32_t within = WithinQuotes<16>(quotes, inside);
        commas &= ~within;
        inside = (within >> (bytes - 1)) & 1;
      }
      for (; commas != 0; commas &= commas - 1)
        if (!on_separator(from + size_t(__builtin_ctz(commas)))) return false;
      return true;
    }
  } separators{on_separator, inside};
  if (!FeedChunks<Masks16>(record, at, separators)) return;
#endif
  for (; at < size; ++at) {
    if (data[at] == kQuote)
      inside = !inside;
    else if (data[at] == kComma && !inside && !on_separator(at))
      return;
  }
}

// The value sizes of delimited.h in one pass over a record's bytes, without
// copying: a value's size is its field's size less the quotes that
// UnquoteField takes out of it. A field starts outside quotes (a separator
// stands outside them), so the record's running quote parity is the
// field's own, and a quote is kept exactly when it follows a quote and an
// even number of quotes stand before it: the second of a doubled quote
// inside quotes. Positions are counted in the values' bytes, a record
// position less the quotes dropped before it; a separator is no quote, so
// the field after it starts one past it. Fed by chunks of up to 32 bytes
// as masks, or by single bytes. It stands here, beside the split and
// UnquoteField, because it is one more reading of the same quote rules: a
// change to them changes it too.
class ValueScan {
 public:
  explicit ValueScan(std::span<int> widths) : widths_(widths) {}

  // The bytes [at, at + bytes) as masks of their commas and quotes, bit k
  // for byte at + k; gives false once every field is measured.
  bool Chunk(size_t at, uint32_t commas, uint32_t quotes, unsigned bytes) {
    uint32_t dropped = 0;  // the quotes taken out, as a mask
    if (quotes != 0 || inside_) {
      const uint32_t within = WithinQuotes<32>(quotes, inside_);
      commas &= ~within;
      inside_ = (within >> (bytes - 1)) & 1;
      dropped = quotes & ~(((quotes << 1) | uint32_t(after_quote_)) & within);
      after_quote_ = (quotes >> (bytes - 1)) & 1;
    } else {
      after_quote_ = false;
    }
    const size_t base = at - dropped_;  // of byte at, in the values' bytes
    if (dropped == 0) {                 // most chunks: no quote to count
      for (; commas != 0; commas &= commas - 1)
        if (!FieldEnds(base + unsigned(__builtin_ctz(commas)))) return false;
      return true;
    }
    for (; commas != 0; commas &= commas - 1) {
      const unsigned k = unsigned(__builtin_ctz(commas));
      if (!FieldEnds(base + k - unsigned(__builtin_popcount(dropped & ((1u << k) - 1)))))
        return false;
    }
    dropped_ += unsigned(__builtin_popcount(dropped));
    return true;
  }

  bool Byte(size_t at, char c) {
    if (c == kQuote) {
      dropped_ += !(after_quote_ && !inside_);
      after_quote_ = true;
      inside_ = !inside_;
      return true;
    }
    after_quote_ = false;
    return c != kComma || inside_ || FieldEnds(at - dropped_);
  }

  // After the record's `size` bytes, or once every field is measured: the
  // last field, which ends with the record. The fields past it are empty.
  void Finish(size_t size) {
    if (i_ < widths_.size()) Widen(size - dropped_ - start_);
  }

 private:
  bool FieldEnds(size_t end) {
    Widen(end - start_);
    start_ = end + 1;
    return i_ < widths_.size();  // all measured: the surplus is not
  }
  void Widen(size_t size) {
    int& width = widths_[i_++];
    width = std::max(width, int(size));
  }

  std::span<int> widths_;
  size_t i_ = 0, start_ = 0, dropped_ = 0;
  bool inside_ = false, after_quote_ = false;
};

void FeedBytes(std::string_view record, size_t at, ValueScan& scan) {
  for (; at < record.size(); ++at)
    if (!scan.Byte(at, record[at])) return;
}

void WidenFromBytes(std::string_view record, std::span<int> widths) {
  ValueScan scan(widths);
  FeedBytes(record, 0, scan);
  scan.Finish(record.size());
}

#if defined(__SSE2__)
void WidenFrom16(std::string_view record, std::span<int> widths) {
  ValueScan scan(widths);
  size_t at = 0;
  if (FeedChunks<Masks16>(record, at, scan)) FeedBytes(record, at, scan);
  scan.Finish(record.size());
}
#endif

#if defined(__x86_64__)
#define TABROOK_WIDE __attribute__((target("avx2,popcnt")))

struct Masks32 {
  static constexpr unsigned kBytes = 32;
  TABROOK_WIDE static void Of(const char* at, uint32_t& commas, uint32_t& quotes) {
    const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    commas = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(chunk, _mm256_set1_epi8(kComma))));
    quotes = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(chunk, _mm256_set1_epi8(kQuote))));
  }
};

// 32 bytes a step, records shorter than that 16; flattened so that the
// chunk code, written for any machine, is compiled here with these
// instructions (the popcount among them).
TABROOK_WIDE __attribute__((flatten)) void WidenFrom32(std::string_view record,
                                                       std::span<int> widths) {
  ValueScan scan(widths);
  size_t at = 0;
  if (FeedChunks<Masks32>(record, at, scan) && FeedChunks<Masks16>(record, at, scan))
    FeedBytes(record, at, scan);
  scan.Finish(record.size());
}

bool HasWideVectors() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return has;
}
#endif

// The separators and quotes of a record, counted chunk by chunk as
// ForEachSeparator finds the separators, with no call for each.
class FieldCount {
 public:
  bool Chunk(size_t, uint32_t commas, uint32_t quotes, unsigned bytes) {
    if (quotes != 0 || inside_) {
      const uint32_t within = WithinQuotes<32>(quotes, inside_);
      commas &= ~within;
      inside_ = (within >> (bytes - 1)) & 1;
      quotes_ += __builtin_popcount(quotes);
    }
    commas_ += __builtin_popcount(commas);
    return true;
  }
  FieldsAndQuotes Bytes(std::string_view record, size_t at) {
    for (; at < record.size(); ++at) {
      if (record[at] == kQuote) {
        inside_ = !inside_;
        ++quotes_;
      } else if (record[at] == kComma && !inside_) {
        ++commas_;
      }
    }
    return {commas_ + 1, quotes_};
  }

 private:
  int commas_ = 0;
  int64_t quotes_ = 0;
  bool inside_ = false;
};

FieldsAndQuotes CountFromBytes(std::string_view record) {
  return FieldCount().Bytes(record, 0);
}

#if defined(__SSE2__)
FieldsAndQuotes CountFrom16(std::string_view record) {
  FieldCount count;
  size_t at = 0;
  FeedChunks<Masks16>(record, at, count);
  return count.Bytes(record, at);
}
#endif

#if defined(__x86_64__)
TABROOK_WIDE __attribute__((flatten)) FieldsAndQuotes CountFrom32(std::string_view record) {
  FieldCount count;
  size_t at = 0;
  FeedChunks<Masks32>(record, at, count);
  FeedChunks<Masks16>(record, at, count);
  return count.Bytes(record, at);
}
#endif

}  // namespace

int CountFields(std::string_view record) {
  return CountFieldsAndQuotes(record).fields;
}

FieldsAndQuotes CountFieldsAndQuotes(std::string_view record, int step) {
  if (record.empty()) return {};
#if defined(__x86_64__)
  if (step >= 32 && HasWideVectors()) return CountFrom32(record);
#endif
#if defined(__SSE2__)
  if (step >= 16) return CountFrom16(record);
#endif
  return CountFromBytes(record);
}

FieldsAndQuotes CountFieldsAndQuotes(std::string_view record) {
  return CountFieldsAndQuotes(record, 32);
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

void WidenToValueSizes(std::string_view record, std::span<int> widths, int step) {
  // An empty record has only empty values.
  if (record.empty() || widths.empty()) return;
#if defined(__x86_64__)
  if (step >= 32 && HasWideVectors()) return WidenFrom32(record, widths);
#endif
#if defined(__SSE2__)
  if (step >= 16) return WidenFrom16(record, widths);
#endif
  WidenFromBytes(record, widths);
}

void WidenToValueSizes(std::string_view record, std::span<int> widths) {
  WidenToValueSizes(record, widths, 32);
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
  std::string_view field;
  if (!FindOne(record, target, field)) return nullptr;
  one_.assign(field);
  return &one_;
}

bool FieldRewrite::FindOne(std::string_view record, int target, std::string_view& field) {
  if (record.empty() || target < 1 || target > n_) return false;
  const size_t wanted_field = size_t(target), n = size_t(n_);
  // Separator k (1-based) ends field k; the n-1-th tells that the record
  // has n fields.
  const size_t wanted = std::max(wanted_field, n - 1);
  size_t found = 0, begin = 0, end = record.size();
  ForEachSeparator(record, [&](size_t c) {
    ++found;
    if (found == wanted_field - 1) begin = c + 1;
    if (found == wanted_field) end = c;
    return found < wanted;
  });
  if (found + 1 < n) return false;
  record_ = record;
  begin_ = begin;
  end_ = end;
  field = record.substr(begin, end - begin);
  return true;
}

std::string_view FieldRewrite::JoinOne(bool& changed) {
  return JoinOne(one_, changed);
}

std::string_view FieldRewrite::JoinOne(std::string_view value, bool& changed) {
  changed = value != record_.substr(begin_, end_ - begin_);
  if (!changed) return record_;
  joined_.assign(record_.substr(0, begin_));
  joined_.append(value);
  joined_.append(record_.substr(end_));
  return joined_;
}

}  // namespace tabrook
