#pragma once
// Combine: the main menu's operation that merges two fields of every record.

#include <string>

#include "lists/processing_frame.h"

namespace tabrook {

// The combine screen, until the user leaves it or a run has completed.
void CombineOperation();

// The run that rewrites the list with the two fields of every record
// combined.
RunPlan CombinePlan(int constant, int mobile, const std::string& delimiter);

// That run on the screen. Gives -1
// when the run was refused at the keep question, aborted with Esc or failed
// (the list is then as it was), else 0.
int RunCombine(int constant, int mobile, const std::string& delimiter);

}  // namespace tabrook
