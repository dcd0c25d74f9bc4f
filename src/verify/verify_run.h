#pragma once
// The verification run: every record after the first is checked for its
// quote balance and field count; the records that pass stay in the list,
// the others go to the list's bad-records file, each behind its reason code.

#include <memory>

#include "lists/processing_frame.h"
#include "verify/bad_records.h"

namespace tabrook {

// Where the VERIFY menu goes after the Go choice.
enum class VerifyEnd {
  kBackToMenu,  // a run took place (finished, aborted or failed)
  kLeaveMenu,   // the list was refused or a question was cancelled
};

// The verification run over the current list with its bad-records file
// prepared; once the run is over the file is tidied (the run went through)
// or put back as it was. With `fields` above 0 every record, the first too,
// is verified against that field count, so that pieces of a list verify as
// the whole.
RunPlan VerifyPlan(std::shared_ptr<BadRecords> bad, int fields = 0);

// Checks the list's structure, asks about an earlier bad-records file and
// about the backup, and runs the verification.
VerifyEnd VerifyList();

}  // namespace tabrook
