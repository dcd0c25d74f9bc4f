#pragma once
// The run of the fixed-to-delimited conversion on the current list.

#include "convert/ruler_marks.h"
#include "lists/processing_frame.h"

namespace tabrook {

// The run that cuts each fixed record of the list at the fields and writes
// the delimited record. `delimiter` 0: the records follow one another
// directly, record_length bytes each (a last one may be short). Otherwise
// each record ends with a line end and is read up to it: a short one gives
// blank fields, the bytes of a long one past record_length are left out
// (the run counts those records and tells of them, see RunPlan::notices),
// and a tail of only line ends and Ctrl-Z bytes is no record.
RunPlan ToDelimitedPlan(QuoteMode mode, int record_length, int delimiter, const FieldTable& fields);
// That run on the screen.
RunOutcome ConvertToDelimited(QuoteMode mode, int record_length, int delimiter,
                              const FieldTable& fields);

}  // namespace tabrook
