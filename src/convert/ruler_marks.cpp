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

// The value without the blanks that pad it to its field's width, looked
// at eight bytes at a time: fixed fields are mostly padding.
std::string_view WithoutTrailingBlanks(std::string_view value) {
  constexpr uint64_t kEightBlanks = 0x2020202020202020ull;
  size_t size = value.size();
  for (uint64_t word; size >= 8; size -= 8) {
    std::memcpy(&word, value.data() + size - 8, 8);
    if (word != kEightBlanks) break;
  }
  while (size > 0 && value[size - 1] == ' ') --size;
  return value.substr(0, size);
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

void BuildDelimitedRecord(std::string_view record, const FieldTable& fields, QuoteMode mode,
                          std::string& out) {
  out.clear();
  // Most records hold no quote and no line-end byte: a value of theirs
  // needs quotes only for a comma, and many hold no comma at all. One look
  // at the record (a loop the compiler makes vector code) tells.
  bool special = false, comma = false;
  LookAtRecord(record, special, comma);
  const bool plain = mode == QuoteMode::kNeeded && !special;
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) out += ',';
    const size_t start = size_t(fields[k].start - 1);
    const std::string_view value =
        start < record.size()
            ? WithoutTrailingBlanks(record.substr(start, size_t(fields[k].length)))
            : std::string_view();
    if (plain && (!comma || value.find(',') == std::string_view::npos))
      out.append(value);
    else
      QuoteField(value, mode, out);
  }
}

std::string BuildDelimitedRecord(std::string_view record, const FieldTable& fields,
                                 QuoteMode mode) {
  std::string out;
  BuildDelimitedRecord(record, fields, mode, out);
  return out;
}

}  // namespace tabrook
