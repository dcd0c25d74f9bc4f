#include "convert/literal_bytes.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tabrook {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Only the digits and the commas of the text, runs of commas as one comma,
// without a leading comma and then without a trailing one.
void CleanByteList(std::string& text) {
  size_t kept = 0;
  for (const char c : text) {
    if (!IsDigit(c) && c != ',') continue;
    if (c == ',' && kept > 0 && text[kept - 1] == ',') continue;
    text[kept++] = c;
  }
  text.resize(kept);
  if (!text.empty() && text.front() == ',') text.erase(0, 1);
  if (!text.empty() && text.back() == ',') text.pop_back();
}

}  // namespace

std::string ParseByteValues(std::string& text) {
  CleanByteList(text);
  std::string bytes;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const size_t length = end - start;
    // A long run of digits is no byte; it is not added up past 999.
    int value = 0;
    for (size_t i = start; i < end && value < 1000; ++i) value = value * 10 + (text[i] - '0');
    if (length <= 3 && value < 256)
      bytes.push_back(char(value));
    else
      std::fill(text.begin() + long(start), text.begin() + long(end), ' ');
    start = end + 1;
  }
  return bytes;
}

void PreviewLiteral(std::string& text, const TranslatePairs& pairs) {
  std::string result;
  result.reserve(text.size());
  const std::string_view rest_of(text);
  size_t i = 0;
  while (i < text.size()) {
    const std::string_view here = rest_of.substr(i);
    const TranslatePair* match = nullptr;
    for (const TranslatePair& pair : pairs) {
      if (!pair.search.empty() && here.starts_with(pair.search)) {
        match = &pair;
        break;
      }
    }
    if (match) {
      result += match->replacement;
      i += match->search.size();
    } else {
      result.push_back(text[i++]);
    }
  }
  text.swap(result);
}

LiteralTranslator::LiteralTranslator(const TranslatePairs& pairs) : pairs_(pairs) {
  for (size_t i = 0; i < pairs.size(); ++i) {
    const std::string& search = pairs[i].search;
    if (search.empty()) continue;
    first_byte_[uint8_t(search[0])] = uint16_t(i + 1);  // the last such pair wins
    longest_ = std::max(longest_, search.size());
    growth_ = std::max(growth_, pairs[i].replacement.size());
  }
  int firsts = 0;
  for (int b = 0; b < 256; ++b) {
    if (first_byte_[size_t(b)] == 0) continue;
    ++firsts;
    only_first_ = b;
  }
  if (firsts != 1) only_first_ = -1;
}

size_t LiteralTranslator::Translate(std::string_view block, bool last, std::string& out) const {
  const size_t before = out.size();
  out.resize(before + OutputBound(block.size()));
  size_t made = 0;
  const size_t used = Translate(block, last, out.data() + before, made);
  out.resize(before + made);
  return used;
}

namespace {

// Search and replacement sequences are a few bytes: a plain loop beats a
// library call on them.
bool SameBytes(const char* a, const char* b, size_t size) {
  if (size > 16) return std::memcmp(a, b, size) == 0;
  for (size_t i = 0; i < size; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

char* PutBytes(char* out, const char* bytes, size_t size) {
  if (size > 16) return static_cast<char*>(std::memcpy(out, bytes, size)) + size;
  for (size_t i = 0; i < size; ++i) out[i] = bytes[i];
  return out + size;
}

}  // namespace

size_t LiteralTranslator::Translate(std::string_view block, bool last, char* out,
                                    size_t& made) const {
  size_t limit = block.size();
  if (!last) limit = block.size() > longest_ ? block.size() - longest_ : 1;
  limit = std::min(limit, block.size());
  char* const start = out;
  size_t i = 0;
#if defined(__SSE2__)
  // One first byte (CR of CR-LF, the usual pair): 16 bytes at a time are
  // stored as they are and kept up to the first byte that begins the pair,
  // with no call for each short run between two of them. The stores stay
  // in the room: what is made of the bytes up to i + 16 fits in OutputBound
  // of them.
  if (only_first_ >= 0) {
    const __m128i first = _mm_set1_epi8(char(only_first_));
    const TranslatePair& pair = pairs_[first_byte_[size_t(only_first_)] - 1];
    const std::string_view search = pair.search;
    const std::string_view replacement = pair.replacement;
    while (i + 16 <= limit) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.data() + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
      const unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, first)));
      if (hits == 0) {
        i += 16;
        out += 16;
        continue;
      }
      const unsigned at = unsigned(__builtin_ctz(hits));
      i += at;
      out += at;
      if (search.size() <= block.size() - i &&
          SameBytes(block.data() + i, search.data(), search.size())) {
        out = PutBytes(out, replacement.data(), replacement.size());
        i += search.size();
      } else {
        *out++ = block[i++];
      }
    }
  }
#endif
  while (i < limit) {
    // The bytes before the next one that begins a pair go over in one piece.
    const size_t next = NextFirstByte(block, i, limit);
    std::memcpy(out, block.data() + i, next - i);
    out += next - i;
    i = next;
    if (i == limit) break;
    const TranslatePair& pair = pairs_[first_byte_[uint8_t(block[i])] - 1];
    const std::string& search = pair.search;
    if (search.size() <= block.size() - i &&
        SameBytes(block.data() + i, search.data(), search.size())) {
      out = PutBytes(out, pair.replacement.data(), pair.replacement.size());
      i += search.size();
    } else {
      *out++ = block[i++];
    }
  }
  made = size_t(out - start);
  return i;
}

size_t LiteralTranslator::NextFirstByte(std::string_view block, size_t from, size_t to) const {
  if (only_first_ >= 0) {  // the usual case, one first byte: memchr finds it fast
    const void* hit = std::memchr(block.data() + from, only_first_, to - from);
    return hit ? size_t(static_cast<const char*>(hit) - block.data()) : to;
  }
  while (from < to && first_byte_[uint8_t(block[from])] == 0) ++from;
  return from;
}

}  // namespace tabrook
