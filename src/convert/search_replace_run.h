#pragma once
// The run of a search and replace over the current list, record by record,
// through the processing frame.

#include "convert/translate_pairs.h"
#include "lists/processing_frame.h"

namespace tabrook {

// The first record is copied as it is and gives the field count; every
// later record is split into that many fields (surplus fields dropped,
// missing ones empty), the pairs are applied to every field (target 0) or
// to field `target`, and the fields are joined again. The progress window
// counts the records read and the records that came out different. With
// `fields` above 0 every record, the first too, is split into that many.
RunPlan SearchReplacePlan(int target, const TranslatePairs& pairs, int fields = 0);
// That run on the screen.
RunOutcome RunSearchReplace(int target, const TranslatePairs& pairs);

}  // namespace tabrook
