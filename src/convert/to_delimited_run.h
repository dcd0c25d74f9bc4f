#pragma once
// The run of the fixed-to-delimited conversion on the current list.

#include "convert/ruler_marks.h"
#include "lists/processing_frame.h"

namespace tabrook {

// The run that reads the list as records of record_length + delimiter
// bytes (a last one may be short), cuts the first record_length bytes of
// each at the fields and writes the delimited record with CR-LF.
RunPlan ToDelimitedPlan(QuoteMode mode, int record_length, int delimiter, const FieldTable& fields);
// That run on the screen.
RunOutcome ConvertToDelimited(QuoteMode mode, int record_length, int delimiter,
                              const FieldTable& fields);

}  // namespace tabrook
