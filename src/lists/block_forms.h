#pragma once
// The forms of the block measure (block_value_sizes.cpp): each makes a
// chunk's masks, gathers the value positions of its separators and record
// ends, and widens the widths of records with the field count, with the
// instructions of one kind of processor. Only that file includes this.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tabrook::block_forms {

constexpr char kComma = ',', kQuote = '"', kCr = '\r', kLf = '\n', kCtrlZ = '\x1A';
constexpr size_t kChunk = 64;
constexpr uint64_t kAll = ~uint64_t(0);
// The most value positions a form reads past a record's last: the room
// kept after them.
constexpr size_t kGroup = 16;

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

// A chunk's masks from a form's compare of its bytes, as the form loaded
// them.
template <typename Form, bool kCrLf, typename Bytes>
inline Masks MasksOf(const Bytes& bytes) {
  Masks m;
  m.commas = Form::Equal(bytes, kComma);
  m.quotes = Form::Equal(bytes, kQuote);
  m.ends = Form::Equal(bytes, kCrLf ? kCr : kLf);
  if constexpr (kCrLf) m.lfs = Form::Equal(bytes, kLf);
  m.ctrl_zs = Form::Equal(bytes, kCtrlZ);
  return m;
}

// Bits below bit k.
inline uint64_t Below(uint64_t bits, unsigned k) {
  return bits & ((uint64_t(1) << k) - 1);
}

// A record's value sizes from the value positions of its separators (its
// commas outside quotes, then its record end), one after the other in
// `ends`: the size of value k is ends[k] - ends[k - 1] - 1, ends[-1] being
// the end of the value before the record (the record before it, or one
// before the first record's start). Values past the field count are not
// measured. `field` is the number of the record's first value here.
inline void WidenByEnds(const uint32_t* ends, size_t count, size_t field, int* width, size_t n) {
  for (size_t k = 0; k < count && field + k < n; ++k)
    width[field + k] = std::max(width[field + k], int(ends[k] - ends[k - 1] - 1));
}

// What the forms without wide vectors share: a separator's value position
// from the bytes taken out before it, and a record with the field count
// measured value by value.
struct ByValue {
  // The value positions of a chunk's separators: `base` is the chunk's
  // start as a value position. Gives their count; the room after them may
  // be written too, up to 64 in all.
  static size_t Gather(uint64_t separators, uint64_t taken_out, uint32_t base, uint32_t* out) {
    size_t count = 0;
    for (; separators != 0; separators &= separators - 1, ++count) {
      const unsigned k = unsigned(__builtin_ctzll(separators));
      out[count] = base + k - uint32_t(__builtin_popcountll(Below(taken_out, k)));
    }
    return count;
  }
  // Which of them end records, each as `first` and its number among them.
  static size_t GatherEnds(uint64_t ends, uint64_t separators, uint32_t first, uint32_t* out) {
    size_t count = 0;
    for (; ends != 0; ends &= ends - 1, ++count)
      out[count] =
          first +
          uint32_t(__builtin_popcountll(Below(separators, unsigned(__builtin_ctzll(ends)))));
    return count;
  }
  static void WidenWhole(const uint32_t* ends, size_t n, int* width) {
    WidenByEnds(ends, n, 0, width, n);
  }
  // Measures the records that end at record_ends[0], [1] and on, as long as
  // each has n values, its first at `start`, each by Form::WidenWhole;
  // gives how many, and moves `start` past them.
  template <typename Form>
  static size_t WidenEachWhole(const uint32_t* ends, const uint32_t* record_ends, size_t records,
                               size_t& start, size_t n, int* width) {
    size_t r = 0;
    for (; r < records && record_ends[r] == start + n - 1; ++r, start += n)
      Form::WidenWhole(ends + start, n, width);
    return r;
  }
  static size_t WidenWholeRecords(const uint32_t* ends, const uint32_t* record_ends, size_t records,
                                  size_t& start, size_t n, int* width) {
    return WidenEachWhole<ByValue>(ends, record_ends, records, start, n, width);
  }
};

struct PlainForm : ByValue {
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
struct Form16 : ByValue {
  static uint64_t PrefixXor(uint64_t x) { return PrefixXorByShifts(x); }
  template <bool kCrLf>
  static Masks Of(const char* p) {
    Quarters v;
    for (int k = 0; k < 4; ++k)
      v.of[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    return MasksOf<Form16, kCrLf>(v);
  }
  struct Quarters {
    __m128i of[4];
  };
  static uint64_t Equal(const Quarters& v, char c) {
    const __m128i all = _mm_set1_epi8(c);
    uint64_t mask = 0;
    for (int k = 0; k < 4; ++k)
      mask |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v.of[k], all)))) << (16 * k);
    return mask;
  }
};
#endif

#if defined(__x86_64__)
#define TABROOK_WIDE __attribute__((target("avx2,popcnt,bmi,bmi2,pclmul")))

// AVX2. It gathers as the forms without wide vectors do, compiled here with
// popcount, tzcnt and bzhi: pext would be faster where it is fast, but some
// processors with AVX2 take hundreds of cycles over it.
struct Form32 : ByValue {
  // A carry-less multiply by all ones.
  TABROOK_WIDE static uint64_t PrefixXor(uint64_t x) {
    const __m128i product =
        _mm_clmulepi64_si128(_mm_cvtsi64_si128(int64_t(x)), _mm_set1_epi8(-1), 0);
    return uint64_t(_mm_cvtsi128_si64(product));
  }
  template <bool kCrLf>
  TABROOK_WIDE static Masks Of(const char* p) {
    return MasksOf<Form32, kCrLf>(
        Halves{_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
               _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32))});
  }
  struct Halves {
    __m256i low, high;
  };
  TABROOK_WIDE static uint64_t Equal(const Halves& v, char c) {
    const __m256i all = _mm256_set1_epi8(c);
    return uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v.low, all)))) |
           uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v.high, all)))) << 32;
  }
  // Eight values at once: the lanes past the field count widen the spare
  // slots, which are never read.
  TABROOK_WIDE static __m256i Sizes(const uint32_t* ends) {
    const __m256i to = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ends));
    const __m256i from = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ends - 1));
    return _mm256_sub_epi32(_mm256_sub_epi32(to, from), _mm256_set1_epi32(1));
  }
  TABROOK_WIDE static void WidenWhole(const uint32_t* ends, size_t n, int* width) {
    for (size_t k = 0; k < n; k += 8) {
      __m256i* const at = reinterpret_cast<__m256i*>(width + k);
      _mm256_storeu_si256(at, _mm256_max_epi32(_mm256_loadu_si256(at), Sizes(ends + k)));
    }
  }
  // Up to eight fields, the widths kept in a register from record to
  // record: through memory each record would wait on the one before.
  TABROOK_WIDE static size_t WidenWholeRecords(const uint32_t* ends, const uint32_t* record_ends,
                                               size_t records, size_t& start, size_t n,
                                               int* width) {
    if (n > 8) return WidenEachWhole<Form32>(ends, record_ends, records, start, n, width);
    __m256i* const at = reinterpret_cast<__m256i*>(width);
    __m256i widest = _mm256_loadu_si256(at);
    size_t r = 0;
    for (; r < records && record_ends[r] == start + n - 1; ++r, start += n)
      widest = _mm256_max_epi32(widest, Sizes(ends + start));
    _mm256_storeu_si256(at, widest);
    return r;
  }
};

inline bool HasWideVectors();

#define TABROOK_WIDEST \
  __attribute__((target("avx512f,avx512bw,avx512vbmi2,avx2,popcnt,bmi,bmi2,pclmul")))

// 64 bytes a compare, and the positions of up to 16 separators made at
// once: their numbers gathered from a row of byte numbers by the bits that
// pext gives, widened to 32 bits. With pext a separator's value position in
// its chunk is its number among the bytes not taken out, and a record end's
// number among the separators the number of its bit among theirs. (Every
// processor with AVX-512 VBMI2 does pext in a few cycles.)
struct Form64 : Form32 {
  template <bool kCrLf>
  TABROOK_WIDEST static Masks Of(const char* p) {
    return MasksOf<Form64, kCrLf>(_mm512_loadu_si512(p));
  }
  TABROOK_WIDEST static uint64_t Equal(const __m512i& v, char c) {
    return uint64_t(_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(c)));
  }
  TABROOK_WIDEST static size_t Gather(uint64_t separators, uint64_t taken_out, uint32_t base,
                                      uint32_t* out) {
    return Positions(_pext_u64(separators, ~taken_out), base, out);
  }
  // A chunk holds no more than one or two record ends, nearly always:
  // the first two are written whether they are there or not.
  TABROOK_WIDEST static size_t GatherEnds(uint64_t ends, uint64_t separators, uint32_t first,
                                          uint32_t* out) {
    uint64_t bits = _pext_u64(ends, separators);
    const size_t count = size_t(__builtin_popcountll(bits));
    out[0] = first + uint32_t(_tzcnt_u64(bits));
    bits &= bits - 1;
    out[1] = first + uint32_t(_tzcnt_u64(bits));
    if (count > 2) Each(bits & (bits - 1), first, out + 2);
    return count;
  }
  TABROOK_WIDEST static void Each(uint64_t bits, uint32_t first, uint32_t* out) {
    for (; bits != 0; bits &= bits - 1) *out++ = first + uint32_t(_tzcnt_u64(bits));
  }
  TABROOK_WIDEST static size_t Positions(uint64_t bits, uint32_t first, uint32_t* out) {
    static constexpr struct Numbers {
      alignas(64) uint8_t of[64];
      constexpr Numbers() : of() {
        for (int k = 0; k < 64; ++k) of[k] = uint8_t(k);
      }
    } kNumbers;
    const size_t count = size_t(__builtin_popcountll(bits));
    const __m512i numbers = _mm512_maskz_compress_epi8(bits, _mm512_load_si512(kNumbers.of));
    const __m512i from = _mm512_set1_epi32(int(first));
    Store(out, Sixteen<0>(numbers), from);
    if (count > 16) {  // seldom: more than 16 in 64 bytes
      Store(out + 16, Sixteen<1>(numbers), from);
      Store(out + 32, Sixteen<2>(numbers), from);
      Store(out + 48, Sixteen<3>(numbers), from);
    }
    return count;
  }
  // The masked forms of these instructions, with every lane taken: the
  // plain ones start from an undefined vector that the compiler warns of.
  template <int kQuarter>
  TABROOK_WIDEST static __m128i Sixteen(__m512i numbers) {
    return _mm512_mask_extracti32x4_epi32(_mm_setzero_si128(), 0xF, numbers, kQuarter);
  }
  TABROOK_WIDEST static void Store(uint32_t* out, __m128i sixteen, __m512i from) {
    const __m512i wide = _mm512_mask_cvtepu8_epi32(_mm512_setzero_si512(), 0xFFFF, sixteen);
    _mm512_storeu_si512(out, _mm512_add_epi32(wide, from));
  }
  // Up to 16 fields in one register.
  TABROOK_WIDEST static size_t WidenWholeRecords(const uint32_t* ends, const uint32_t* record_ends,
                                                 size_t records, size_t& start, size_t n,
                                                 int* width) {
    if (n > 16) return Form32::WidenWholeRecords(ends, record_ends, records, start, n, width);
    __m512i widest = _mm512_loadu_si512(width);
    const __m512i one = _mm512_set1_epi32(1);
    size_t r = 0;
    for (; r < records && record_ends[r] == start + n - 1; ++r, start += n) {
      const __m512i to = _mm512_loadu_si512(ends + start);
      const __m512i from = _mm512_loadu_si512(ends + start - 1);
      const __m512i sizes = _mm512_sub_epi32(_mm512_sub_epi32(to, from), one);
      widest = _mm512_mask_max_epi32(widest, 0xFFFF, widest, sizes);
    }
    _mm512_storeu_si512(width, widest);
    return r;
  }
};

inline bool HasWidestVectors() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vbmi2") && HasWideVectors();
  return has;
}

inline bool HasWideVectors() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                          __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
                          __builtin_cpu_supports("pclmul");
  return has;
}
#endif

}  // namespace tabrook::block_forms
