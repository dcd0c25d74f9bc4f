/*
 * Judges a record from its quote and field counts, both taken by one call, and maps the verdict to
 * the code that precedes a bad record.
 */
#include "verify/verify_record.h"

#include <cstring>

#include "lists/delimited.h"

namespace tabrook {

int64_t CountOccurrences(std::string_view text, std::string_view pattern) {
  // An empty pattern matches without moving forward, so the find loop below would never end.
  if (pattern.empty()) return 0;
  int64_t count = 0;
  if (pattern.size() == 1) {  // quotes are few: memchr leaps from one to the next
    const char* p = text.data();
    const char* const end = p + text.size();
    while (const void* hit = std::memchr(p, pattern[0], size_t(end - p))) {
      ++count;
      p = static_cast<const char*>(hit) + 1;
    }
    return count;
  }
  // Resuming behind the whole match keeps hits apart: "aaa" holds "aa" once, "aaaa" twice.
  for (size_t at = text.find(pattern); at != std::string_view::npos;
       at = text.find(pattern, at + pattern.size()))
    ++count;
  return count;
}

RecordFault CheckRecord(std::string_view record, int reference_fields) {
  const FieldsAndQuotes counts = CountFieldsAndQuotes(record);
  if (counts.quotes % 2 != 0) return RecordFault::kQuoteImbalance;
  if (counts.fields != reference_fields) return RecordFault::kFieldCount;
  return RecordFault::kNone;
}

std::string_view FaultCode(RecordFault fault) {
  switch (fault) {
    case RecordFault::kQuoteImbalance:
      return "10";
    case RecordFault::kFieldCount:
      return "11";
    case RecordFault::kNone:
      break;
  }
  // Reached for kNone, which has no code.
  return "";
}

}  // namespace tabrook
