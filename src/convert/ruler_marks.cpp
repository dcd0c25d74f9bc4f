#include "convert/ruler_marks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "convert/layout_value.h"
#include "screen/primitives.h"

namespace tabrook {

namespace {

std::string Fault(const char* text, int column) {
  return std::string(text) + " Offset" + SignedDecimal(column);
}

// Whether the record holds a quote or a line-end byte (`special`), and a
// comma; 16 bytes at a time where the processor has the vectors.
void LookAtRecord(std::string_view record, bool& special, bool& comma) {
  size_t at = 0;
  unsigned specials = 0, commas = 0;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"'), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'),
                comma16 = _mm_set1_epi8(',');
  __m128i any_special = _mm_setzero_si128(), any_comma = _mm_setzero_si128();
  for (; at + 16 <= record.size(); at += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record.data() + at));
    any_special = _mm_or_si128(any_special, _mm_cmpeq_epi8(chunk, quote));
    any_special = _mm_or_si128(any_special, _mm_cmpeq_epi8(chunk, cr));
    any_special = _mm_or_si128(any_special, _mm_cmpeq_epi8(chunk, lf));
    any_comma = _mm_or_si128(any_comma, _mm_cmpeq_epi8(chunk, comma16));
  }
  if (at < record.size() && record.size() >= 16) {
    // The last bytes through the 16 that end the record.
    const __m128i chunk =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(record.data() + record.size() - 16));
    any_special = _mm_or_si128(any_special, _mm_cmpeq_epi8(chunk, quote));
    any_special = _mm_or_si128(any_special, _mm_cmpeq_epi8(chunk, cr));
    any_special = _mm_or_si128(any_special, _mm_cmpeq_epi8(chunk, lf));
    any_comma = _mm_or_si128(any_comma, _mm_cmpeq_epi8(chunk, comma16));
    at = record.size();
  }
  specials = unsigned(_mm_movemask_epi8(any_special));
  commas = unsigned(_mm_movemask_epi8(any_comma));
#endif
  for (; at < record.size(); ++at) {
    const char c = record[at];
    specials |= (c == '"') | (c == '\r') | (c == '\n');
    commas |= c == ',';
  }
  special = specials != 0;
  comma = commas != 0;
}

// Where the value at [begin, end) of the record ends without the blanks
// that pad it to its field's width. Fixed fields are mostly padding, so
// the vector code finds the last other byte of 16 in one step; a field
// shorter than 16 is looked at through the 16 bytes that end with it when
// the record has them.
size_t EndWithoutBlanks(const char* data, size_t begin, size_t end) {
#if defined(__SSE2__)
  const __m128i blanks = _mm_set1_epi8(' ');
  while (end >= 16 && end > begin) {
    const size_t from = end - 16;
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
    uint32_t others = ~uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, blanks))) & 0xFFFFu;
    if (from < begin) others &= ~0u << (begin - from);  // bytes of the fields before
    if (others != 0) return from + size_t(32 - __builtin_clz(others));
    if (from <= begin) return begin;
    end = from;
  }
#endif
  while (end > begin && data[end - 1] == ' ') --end;
  return end;
}

// Whether the n bytes at `from` hold a comma, 16 at a time while the
// record has 16 bytes there.
bool HoldsComma(const char* from, size_t n, const char* record_end) {
#if defined(__SSE2__)
  const __m128i commas = _mm_set1_epi8(',');
  for (; n > 0 && record_end - from >= 16; from += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    uint32_t found = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, commas)));
    if (n < 16) found &= (1u << n) - 1;
    if (found != 0) return true;
    if (n <= 16) return false;
    n -= 16;
  }
#else
  (void)record_end;
#endif
  return n > 0 && std::memchr(from, ',', n) != nullptr;
}

// Copies n bytes of the record at `from` to `to`, 16 at a time while the
// record has 16 bytes there; `to` has room for 15 more.
void CopyValue(const char* from, size_t n, const char* record_end, char* to) {
#if defined(__SSE2__)
  for (; n > 0 && record_end - from >= 16; from += 16, to += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    if (n <= 16) return;
    n -= 16;
  }
#else
  (void)record_end;
#endif
  if (n > 0) std::memcpy(to, from, n);
}

}  // namespace

bool IsMark(char c) {
  return c == kStartMark || c == kEndMark || c == kOneMark;
}

char MarkForEnter(std::string_view ruler, int c) {
  const size_t at = size_t(c - 1);
  if (at < ruler.size()) {
    switch (ruler[at]) {
      case kStartMark:
        return kEndMark;
      case kEndMark:
        return kOneMark;
      case kOneMark:
        return kStartMark;
      default:
        break;
    }
  }
  for (size_t p = std::min(at, ruler.size()); p-- > 0;) {
    if (IsMark(ruler[p])) return ruler[p] == kStartMark ? kEndMark : kStartMark;
  }
  return kStartMark;
}

RulerCheck CheckRuler(std::string_view ruler, int record_length) {
  RulerCheck check;
  check.has_marks = std::any_of(ruler.begin(), ruler.end(), IsMark);
  if (!check.has_marks) return check;
  const int last = std::min(record_length, int(ruler.size()));
  bool inside = false;
  int stopped = record_length;  // the scan runs to the end of the record
  for (int p = 1; p <= last; ++p) {
    const char mark = ruler[size_t(p - 1)];
    const char* fault = nullptr;
    if (mark == kStartMark) {
      if (inside) fault = "Start of field before end of previous,";
      inside = true;
    } else if (mark == kEndMark) {
      if (!inside) fault = "End of field before start,";
      inside = false;
    } else if (mark == kOneMark) {
      if (inside) fault = "Start of field before end of previous,";
    }
    if (fault) {
      check.faults.push_back(Fault(fault, p));
      stopped = p;
      break;
    }
  }
  // A field left open by the record's end; a fault in the last column leaves
  // the field open as well and is named first.
  if (inside && stopped >= record_length) {
    check.faults.push_back(Fault("End of record within field,", record_length));
  }
  return check;
}

FieldTable FieldTableOf(std::string_view ruler, int record_length) {
  FieldTable fields;
  const int last = std::min(record_length, int(ruler.size()));
  int start = 0;
  for (int p = 1; p <= last; ++p) {
    const char mark = ruler[size_t(p - 1)];
    if (mark == kStartMark) {
      start = p;
    } else if (mark == kEndMark && start > 0) {
      fields.push_back({start, p - start + 1});
      start = 0;
    } else if (mark == kOneMark) {
      fields.push_back({p, 1});
    }
  }
  return fields;
}

std::string_view BuildDelimitedRecord(std::string_view record, const FieldTable& fields,
                                      QuoteMode mode, std::string& buffer) {
  // Most records hold no quote and no line-end byte: a value of theirs
  // needs quotes only for a comma, and many hold no comma at all. One look
  // at the record tells.
  bool special = false, comma = false;
  LookAtRecord(record, special, comma);
  const char* const data = record.data();
  const size_t size = record.size();
  const auto value_of = [&](const FixedField& field, size_t& begin) {
    begin = std::min(size_t(field.start - 1), size);
    const size_t end = begin + std::min(size_t(field.length), size - begin);
    return EndWithoutBlanks(data, begin, end) - begin;
  };
  if (mode != QuoteMode::kNeeded || special) {
    buffer.clear();
    for (size_t k = 0; k < fields.size(); ++k) {
      if (k > 0) buffer += ',';
      size_t begin = 0;
      const size_t n = value_of(fields[k], begin);
      QuoteField(record.substr(begin, n), mode, buffer);
    }
    return buffer;
  }
  // Plain values are written as they stand, or in quotes for a comma: each
  // takes at most its width, a comma and two quotes.
  size_t room = 16;
  for (const FixedField& field : fields) room += std::min(size_t(field.length), size) + 3;
  if (buffer.size() < room) buffer.resize(room);
  char* const first = buffer.data();
  char* to = first;
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) *to++ = ',';
    size_t begin = 0;
    const size_t n = value_of(fields[k], begin);
    const bool quoted = comma && HoldsComma(data + begin, n, data + size);
    if (quoted) *to++ = '"';
    CopyValue(data + begin, n, data + size, to);
    to += n;
    if (quoted) *to++ = '"';
  }
  return std::string_view(first, size_t(to - first));
}

std::string BuildDelimitedRecord(std::string_view record, const FieldTable& fields,
                                 QuoteMode mode) {
  std::string buffer;
  return std::string(BuildDelimitedRecord(record, fields, mode, buffer));
}

}  // namespace tabrook
