#pragma once
// The plan of each tabrook-run operation, made from the command and the
// settings files it names by the same functions the screens use to make
// theirs; nothing of a screen is shown.

#include <string>
#include <vector>

#include "control/batch_command.h"
#include "control/batch_list.h"
#include "lists/processing_frame.h"

namespace tabrook {

class BatchPresenter;

// The checks of the list and the settings, then the plan (without its keep
// choice). A measuring run that the plan needs first (AutoSize) goes through
// the frame with `presenter`. `notes` gets what the screens would have told
// in passing (a width cut to 999, a record length that differs). False with
// the reason in `error` when no run is to be made.
bool MakeBatchPlan(const BatchCommand& command, BatchPresenter& presenter, RunPlan& plan,
                   std::vector<std::string>& notes, BatchError& error);

}  // namespace tabrook
