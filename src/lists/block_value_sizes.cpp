#include "lists/block_value_sizes.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tabrook {

namespace {

constexpr char kComma = ',', kQuote = '"', kCr = '\r', kLf = '\n', kCtrlZ = '\x1A';
constexpr size_t kChunk = 64;
constexpr uint64_t kAll = ~uint64_t(0);

// The bytes of a chunk the measure looks at, bit k for byte k.
struct Masks {
  uint64_t commas = 0, quotes = 0;
  uint64_t ends = 0;     // record end bytes: CR in a CR-LF list, LF in a LF list
  uint64_t lfs = 0;      // a CR-LF list's LFs
  uint64_t ctrl_zs = 0;  // a Ctrl-Z may be the list's end mark
};

// Bit k set where an odd number of bits stand at or below k.
inline uint64_t PrefixXorByShifts(uint64_t x) {
  for (unsigned shift = 1; shift < 64; shift *= 2) x ^= x << shift;
  return x;
}

struct PlainForm {
  static uint64_t PrefixXor(uint64_t x) { return PrefixXorByShifts(x); }
  template <bool kCrLf>
  static Masks Of(const char* p) {
    Masks m;
    for (unsigned k = 0; k < kChunk; ++k) {
      const char c = p[k];
      const uint64_t bit = uint64_t(1) << k;
      m.commas |= c == kComma ? bit : 0;
      m.quotes |= c == kQuote ? bit : 0;
      m.ends |= c == (kCrLf ? kCr : kLf) ? bit : 0;
      if constexpr (kCrLf) m.lfs |= c == kLf ? bit : 0;
      m.ctrl_zs |= c == kCtrlZ ? bit : 0;
    }
    return m;
  }
};

#if defined(__SSE2__)
struct Form16 {
  static uint64_t PrefixXor(uint64_t x) { return PrefixXorByShifts(x); }
  template <bool kCrLf>
  static Masks Of(const char* p) {
    __m128i v[4];
    for (int k = 0; k < 4; ++k)
      v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    Masks m;
    m.commas = Equal(v, kComma);
    m.quotes = Equal(v, kQuote);
    m.ends = Equal(v, kCrLf ? kCr : kLf);
    if constexpr (kCrLf) m.lfs = Equal(v, kLf);
    m.ctrl_zs = Equal(v, kCtrlZ);
    return m;
  }
  static uint64_t Equal(const __m128i* v, char c) {
    const __m128i all = _mm_set1_epi8(c);
    uint64_t mask = 0;
    for (int k = 0; k < 4; ++k)
      mask |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v[k], all)))) << (16 * k);
    return mask;
  }
};
#endif

// The record-end rules of record_reader.h and the quote rules of
// delimited.h's value sizes, over a chunk's masks. A field's value size is
// the distance between its separators less the quotes taken out of it, so
// positions are counted as value positions: a byte's position less the
// quotes taken out before it.
template <typename Form, bool kCrLf>
inline RecordsMeasured Measure(std::string_view bytes, std::span<int> widths) {
  const char* const data = bytes.data();
  const size_t size = bytes.size();
  int* const width = widths.data();
  const size_t n = widths.size();
  RecordsMeasured done;
  size_t field = 0;    // of the record being read
  size_t start = 0;    // where its value starts, as a value position
  size_t dropped = 0;  // the quotes taken out before the chunk
  // What the chunk before ended with: inside quotes, a quote, a record end.
  bool inside = false, after_quote = false, after_end = false;
  char tail[kChunk];
  for (size_t base = 0; base < size; base += kChunk) {
    const char* at = data + base;
    if (size - base < kChunk) {
      std::memset(tail, 0, kChunk);  // NUL bytes: nothing to the measure
      std::memcpy(tail, at, size - base);
      at = tail;
    }
    const Masks m = Form::template Of<kCrLf>(at);
    // Where the reader must read on carefully: the record that holds it is
    // left to the reader.
    uint64_t stops = m.ctrl_zs;
    if constexpr (kCrLf) stops |= m.lfs & ~((m.ends << 1) | uint64_t(after_end));
    after_end = m.ends >> 63;
    // Inside quotes: an odd number of quotes since the record's start,
    // which is outside them; a record that ends inside them leaves the
    // bytes after it flipped. Worked out for every chunk, quotes or not: a
    // branch on them would be guessed wrong too often.
    uint64_t within = Form::PrefixXor(m.quotes) ^ (inside ? kAll : 0);
    for (uint64_t odd = m.ends & within; odd != 0; odd = m.ends & within)
      within ^= kAll << __builtin_ctzll(odd);
    uint64_t commas = m.commas & ~within, ends = m.ends;
    // A quote is kept only as the second of a doubled quote inside quotes.
    const uint64_t taken_out = m.quotes & ~(((m.quotes << 1) | uint64_t(after_quote)) & within);
    inside = within >> 63;
    after_quote = m.quotes >> 63;
    if (stops != 0) {
      const uint64_t before = (stops & (0 - stops)) - 1;
      commas &= before;
      ends &= before;
    }
    const size_t value_base = base - dropped;
    const auto value_at = [&](unsigned k) {
      return value_base + k - size_t(__builtin_popcountll(taken_out & ((uint64_t(1) << k) - 1)));
    };
    for (;;) {
      // The separators before the next record end, then that end.
      const uint64_t end_bit = ends & (0 - ends);
      uint64_t separators = commas & (end_bit - 1);
      commas ^= separators;
      for (; separators != 0; separators &= separators - 1) {
        const size_t value = value_at(unsigned(__builtin_ctzll(separators)));
        if (field < n) {
          width[field] = std::max(width[field], int(value - start));
          ++field;  // all measured: the surplus is not
        }
        start = value + 1;
      }
      if (end_bit == 0) break;
      ends ^= end_bit;
      const unsigned k = unsigned(__builtin_ctzll(end_bit));
      const size_t p = base + k;
      if (kCrLf && p + 1 == size) return done;  // a LF may go with this CR
      const size_t value = value_at(k);
      if (field < n) width[field] = std::max(width[field], int(value - start));
      field = 0;
      const size_t lf = kCrLf && data[p + 1] == kLf;
      start = value + 1 + lf;
      done.taken = p + 1 + lf;
      ++done.records;
    }
    if (stops != 0) return done;
    dropped += size_t(__builtin_popcountll(taken_out));
  }
  return done;
}

template <typename Form>
RecordsMeasured MeasureBy(std::string_view bytes, LineEnd line_end, std::span<int> widths) {
  return line_end == LineEnd::kCrLf ? Measure<Form, true>(bytes, widths)
                                    : Measure<Form, false>(bytes, widths);
}

#if defined(__x86_64__)
#define TABROOK_WIDE __attribute__((target("avx2,popcnt,bmi,bmi2,pclmul")))

struct Form32 {
  // A carry-less multiply by all ones.
  TABROOK_WIDE static uint64_t PrefixXor(uint64_t x) {
    const __m128i product =
        _mm_clmulepi64_si128(_mm_cvtsi64_si128(int64_t(x)), _mm_set1_epi8(-1), 0);
    return uint64_t(_mm_cvtsi128_si64(product));
  }
  template <bool kCrLf>
  TABROOK_WIDE static Masks Of(const char* p) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    Masks m;
    m.commas = Equal(low, high, kComma);
    m.quotes = Equal(low, high, kQuote);
    m.ends = Equal(low, high, kCrLf ? kCr : kLf);
    if constexpr (kCrLf) m.lfs = Equal(low, high, kLf);
    m.ctrl_zs = Equal(low, high, kCtrlZ);
    return m;
  }
  TABROOK_WIDE static uint64_t Equal(__m256i low, __m256i high, char c) {
    const __m256i all = _mm256_set1_epi8(c);
    return uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, all)))) |
           uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, all)))) << 32;
  }
};

// Flattened so that the measure, written for any machine, is compiled here
// with these instructions (popcount, tzcnt, bzhi and the carry-less
// multiply among them).
TABROOK_WIDE __attribute__((flatten)) RecordsMeasured MeasureWide(std::string_view bytes,
                                                                  LineEnd line_end,
                                                                  std::span<int> widths) {
  return MeasureBy<Form32>(bytes, line_end, widths);
}

bool HasWideVectors() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                          __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
                          __builtin_cpu_supports("pclmul");
  return has;
}
#endif

}  // namespace

RecordsMeasured WidenToValueSizesOfRecords(std::string_view bytes, LineEnd line_end,
                                           std::span<int> widths, int step) {
#if defined(__x86_64__)
  if (step >= 32 && HasWideVectors()) return MeasureWide(bytes, line_end, widths);
#endif
#if defined(__SSE2__)
  if (step >= 16) return MeasureBy<Form16>(bytes, line_end, widths);
#endif
  return MeasureBy<PlainForm>(bytes, line_end, widths);
}

RecordsMeasured WidenToValueSizesOfRecords(std::string_view bytes, LineEnd line_end,
                                           std::span<int> widths) {
  return WidenToValueSizesOfRecords(bytes, line_end, widths, 32);
}

}  // namespace tabrook
