#pragma once
// The runs of the delimited-to-fixed conversion on the current list: the
// AutoSize scan, which only reads, and the conversion itself.

#include <span>
#include <vector>

#include "lists/processing_frame.h"

namespace tabrook {

// Measures the longest unquoted value of each of the n fields over the list;
// with exclude_first the first record (a header) is not measured. The widths
// are set only when the scan finishes; Esc shows ABORTED.
RunOutcome AutoSizeScan(bool exclude_first, std::vector<int>& widths, int n);

// Rewrites every record, the first one too, as its fixed record of these
// widths, followed by CR-LF when `crlf` is set.
RunOutcome ConvertToFixed(std::span<const int> widths, bool crlf);

}  // namespace tabrook
