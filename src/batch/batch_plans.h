#pragma once
// The plan of each tabrook-run operation, made from the command and the
// settings files it names by the same functions the screens use to make
// theirs; nothing of a screen is shown.

#include <string>
#include <vector>

#include "batch/batch_command.h"
#include "batch/batch_list.h"
#include "batch/batch_streams.h"
#include "lists/processing_frame.h"

namespace tabrook {

class BatchPresenter;

// What a plan tells besides its run.
struct BatchPlanTold {
  // What the screens would have told in passing (a width cut to 999, a
  // record length that differs, a header name cut by its width).
  std::vector<std::string> notes;
  // The widths of a conversion to fixed records, for the summary.
  std::vector<int> widths;
};

// The checks of the list and the settings, then the plan (without its keep
// choice). A measuring run that the plan needs first (AutoSize) goes through
// the frame with `presenter`; the layout it gives is saved before the run
// when the command asks for it; on the list "-" it reads on in `stream`.
// Fails, with the reason, when no run is to be made.
BatchError MakeBatchPlan(const BatchCommand& command, const StreamList* stream,
                         BatchPresenter& presenter, RunPlan& plan, BatchPlanTold& told);

}  // namespace tabrook
