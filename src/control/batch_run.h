#pragma once
// tabrook-run from its arguments to its exit status: the command parsed,
// the list and settings checked, the plan run through the processing frame
// with the command-line presenter, and the one line that ends the run.

#include <string>
#include <vector>

#include "control/batch_command.h"
#include "control/batch_presenter.h"

namespace tabrook {

// Runs the command on its list; the start directory must be set. Every line
// for the user goes through presenter.Line. Gives the exit status: 0 done,
// 1 failed (the list as it was), 2 a settings file that cannot be used or a
// field beyond the first record's, 128 + the signal when interrupted.
int RunBatchCommand(const BatchCommand& command, BatchPresenter& presenter);

// The whole program on standard output and standard error.
int BatchMain(const std::vector<std::string>& args);

}  // namespace tabrook
