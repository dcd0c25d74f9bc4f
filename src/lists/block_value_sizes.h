#pragma once
// AutoSize's value sizes (WidenToValueSizes, delimited.h) of many records
// at once, straight from the list's bytes as they were read: the commas,
// quotes and line ends of 64 bytes at a time as bit masks, each field's size
// from the distance between its separators, with no call per record. Only
// records that a reader reads as the bytes up to their line end are taken
// (record_reader.h); the one where that is not sure is left to the reader.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "lists/line_end.h"

namespace tabrook {

struct RecordsMeasured {
  size_t taken = 0;  // the bytes of the records taken, each with its line end
  int64_t records = 0;
};

// From the start of `bytes`, where a record starts: widens `widths` as
// WidenToValueSizes does for each record, record after record, and stops at
// the first record that the reader could read otherwise than as the bytes
// up to its line end: one that holds a Ctrl-Z (it may be the end mark) or,
// in a CR-LF list, a LF that follows no CR (data, and a CR after it too),
// and one whose line end is not whole within `bytes` (a CR-LF list's CR
// needs the byte after it, which tells whether a LF goes with it). That
// record's fields that end before where it stopped may have widened
// `widths` too: they are its first fields however the reader reads it, so
// measuring it next gives the same widths.
RecordsMeasured WidenToValueSizesOfRecords(std::string_view bytes, LineEnd line_end,
                                           std::span<int> widths);
// The same with the masks made at most `step` bytes at a time: 1, 16, 32 or
// 64, as the machine has them (the widest is the one above).
RecordsMeasured WidenToValueSizesOfRecords(std::string_view bytes, LineEnd line_end,
                                           std::span<int> widths, int step);

}  // namespace tabrook
