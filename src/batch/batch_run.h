#pragma once
// tabrook-run from its arguments to its exit status: the command parsed,
// the list and settings checked, the plan run through the processing frame
// with the command-line presenter, and the one line that ends the run.

#include <string>
#include <vector>

#include "batch/batch_command.h"
#include "batch/batch_presenter.h"
#include "batch/batch_report.h"

namespace tabrook {

// Runs the command on its list (command.list; "-" for standard input and
// output); the start directory must be set. Every line for the user goes
// through presenter.Line; `report`, when given, gets what the run came to.
// Gives the exit status: 0 done, 1 failed (the list as it was), 2 a
// settings file that cannot be used or a field beyond the first record's,
// 128 + the signal when interrupted.
int RunBatchCommand(const BatchCommand& command, BatchPresenter& presenter,
                    BatchReport* report = nullptr);

// The family of a list (the files that share its work and backup files):
// two lists of one family are never run at the same time.
std::string FamilyOf(const std::string& list);

// The whole program on standard output and standard error.
int BatchMain(const std::vector<std::string>& args);

}  // namespace tabrook
