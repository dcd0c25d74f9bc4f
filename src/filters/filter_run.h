#pragma once
// The runs of the filters over the current list, through the processing
// frame: progress window "TRANSLATING..." with the records read and the
// records changed.

#include <string>

#include "filters/field_filter.h"
#include "filters/phone_format.h"
#include "filters/record_rewrite.h"
#include "lists/processing_frame.h"

namespace tabrook {

// The runs as plans, and each run on the screen.

// Any field-wise rewrite of the filters: the first record copied, the
// others changed by `rewrite`. The fields it left as they were are told
// after the run with `left_notice` ("#" for their number), when given. With
// `fields` above 0 every record, the first too, is changed as a record of
// that many fields.
RunPlan FieldFilterPlan(RecordRewrite rewrite, const std::string& left_notice = "", int fields = 0);

// The character filters on every field (target 0) or on field `target`.
RunPlan FilterPlan(int target, const FilterCodes& codes, int fields = 0);
RunOutcome RunFilter(int target, const FilterCodes& codes);

// Field `target` rewritten as a telephone number in the style (1 hard,
// 2 soft); with the format disabled the fields stay as split.
RunPlan PhoneFilterPlan(int target, int style, const PhoneFormat& format, int fields = 0);
RunOutcome RunPhoneFilter(int target, int style, const PhoneFormat& format);

}  // namespace tabrook
