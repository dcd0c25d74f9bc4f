#include "convert/ruler_marks.h"

#include <algorithm>

#include "convert/layout_value.h"
#include "screen/primitives.h"

namespace tabrook {

namespace {

std::string Fault(const char* text, int column) {
  return std::string(text) + " Offset" + SignedDecimal(column);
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
  // needs quotes only for a comma, which one look for it tells.
  const bool plain = mode == QuoteMode::kNeeded && record.find('"') == std::string_view::npos &&
                     record.find('\r') == std::string_view::npos &&
                     record.find('\n') == std::string_view::npos;
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) out += ',';
    const size_t start = size_t(fields[k].start - 1);
    std::string_view value =
        start < record.size() ? record.substr(start, size_t(fields[k].length)) : std::string_view();
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    if (plain && value.find(',') == std::string_view::npos)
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
