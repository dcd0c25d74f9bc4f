#pragma once
// The two rules every record of a list must keep: an even number of double
// quotes, and the field count of the list's first record. Pure functions.

#include <cstdint>
#include <string_view>

namespace tabrook {

enum class RecordFault {
  kNone,
  kQuoteImbalance,  // an odd number of double quotes anywhere in the record
  kFieldCount,      // quotes balanced, but another field count than the first record's
};

// Non-overlapping occurrences of the pattern, found from the left; 0 for an
// empty pattern.
int64_t CountOccurrences(std::string_view text, std::string_view pattern);

// The quote rule is tested first: an odd quote count is a quote imbalance
// whatever the field count.
RecordFault CheckRecord(std::string_view record, int reference_fields);

// The two-digit code that heads a bad record's line: "10" or "11".
std::string_view FaultCode(RecordFault fault);

}  // namespace tabrook
