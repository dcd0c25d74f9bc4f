#pragma once
// The telephone standardisation: its settings screen (format and output
// style) over a picked telephone field, and the run.

namespace tabrook {

// Choice 3 of the FILTER menu; HelpTag is "FILTER_PHONE" while it runs.
void PhoneOperation();

}  // namespace tabrook
