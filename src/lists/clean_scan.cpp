#include "lists/clean_scan.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tabrook {

namespace {

constexpr char kCr = '\r', kLf = '\n', kCtrlZ = '\x1A';
constexpr size_t kChunk = 32;

// Whether a chunk holds a byte the record scan stops at, and its record
// ends: a loop of fixed length that the compiler makes vector code.
template <bool kCrLf>
bool PlainChunk(const char* p, int64_t& ends) {
  unsigned char found = 0, count = 0;
  for (size_t k = 0; k < kChunk; ++k) {
    const char c = p[k];
    found |= c == kCtrlZ;
    if constexpr (kCrLf) {
      found |= (c == kLf) & (p[std::ptrdiff_t(k) - 1] != kCr);
      count += c == kCr;
    } else {
      count += c == kLf;
    }
  }
  if (found) return false;
  ends += count;
  return true;
}

template <bool kCrLf>
CleanRun Plain(const char* data, size_t p, size_t limit) {
  CleanRun run;
  while (p + kChunk <= limit && PlainChunk<kCrLf>(data + p, run.ends)) p += kChunk;
  // Up to the special byte, or the bytes short of a whole chunk, one at a
  // time.
  const char end_byte = kCrLf ? kCr : kLf;
  for (; p < limit; ++p) {
    const char c = data[p];
    if (c == kCtrlZ || (kCrLf && c == kLf && data[p - 1] != kCr)) break;
    run.ends += c == end_byte;
  }
  run.end = p;
  return run;
}

#if defined(__x86_64__)
#define TABROOK_AVX2 __attribute__((target("avx2")))

// The bytes of 32 at `at` the record scan stops at, as a mask.
template <bool kCrLf>
TABROOK_AVX2 inline __m256i SpecialIn(const char* at) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  __m256i found = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(kCtrlZ));
  if constexpr (kCrLf) {
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
    const __m256i lone_lf = _mm256_andnot_si256(_mm256_cmpeq_epi8(before, _mm256_set1_epi8(kCr)),
                                                _mm256_cmpeq_epi8(v, _mm256_set1_epi8(kLf)));
    found = _mm256_or_si256(found, lone_lf);
  }
  return found;
}

// The record ends among the 32 bytes at `at`.
template <bool kCrLf>
TABROOK_AVX2 inline int EndsIn(const char* at) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i ends = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(kCrLf ? kCr : kLf));
  return __builtin_popcount(unsigned(_mm256_movemask_epi8(ends)));
}

// 64 bytes a step, the plain form for what is left.
template <bool kCrLf>
TABROOK_AVX2 CleanRun Wide(const char* data, size_t p, size_t limit) {
  int64_t ends = 0;
  for (; p + 64 <= limit; p += 64) {
    const __m256i found =
        _mm256_or_si256(SpecialIn<kCrLf>(data + p), SpecialIn<kCrLf>(data + p + 32));
    if (!_mm256_testz_si256(found, found)) break;
    ends += EndsIn<kCrLf>(data + p) + EndsIn<kCrLf>(data + p + 32);
  }
  CleanRun run = Plain<kCrLf>(data, p, limit);
  run.ends += ends;
  return run;
}

bool HasWideVectors() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

CleanRun ScanCleanPlain(const char* data, size_t from, size_t limit, bool crlf) {
  return crlf ? Plain<true>(data, from, limit) : Plain<false>(data, from, limit);
}

CleanRun ScanClean(const char* data, size_t from, size_t limit, bool crlf) {
#if defined(__x86_64__)
  if (HasWideVectors())
    return crlf ? Wide<true>(data, from, limit) : Wide<false>(data, from, limit);
#endif
  return ScanCleanPlain(data, from, limit, crlf);
}

}  // namespace tabrook
