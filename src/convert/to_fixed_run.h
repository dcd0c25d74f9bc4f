#pragma once
// The runs of the delimited-to-fixed conversion on the current list: the
// AutoSize scan, which only reads, and the conversion itself.

#include <memory>
#include <span>
#include <vector>

#include "lists/processing_frame.h"

namespace tabrook {

// The scan that measures the longest unquoted value of each of the n fields
// over the list; with exclude_first the first record (a header) is not
// measured. `widths` gets the widths only when the scan finishes.
RunPlan AutoSizePlan(bool exclude_first, int n, std::shared_ptr<std::vector<int>> widths);
// That scan on the screen; Esc shows ABORTED.
RunOutcome AutoSizeScan(bool exclude_first, std::vector<int>& widths, int n);

// The run that rewrites every record, the first one too, as its fixed
// record of these widths, followed by CR-LF when `crlf` is set. In a UTF-8
// list a width that would cut a character cuts before it; the run tells
// how many fields it so cut. `capped` marks the fields whose width was
// set to 999 because their values are longer: the run tells how many
// values those widths cut.
RunPlan ToFixedPlan(std::span<const int> widths, bool crlf, std::vector<bool> capped = {});
// That run on the screen.
RunOutcome ConvertToFixed(std::span<const int> widths, bool crlf, std::vector<bool> capped = {});

}  // namespace tabrook
