#pragma once
// Divide: the main menu's operation that splits one field of every record
// into two, with the divide settings kept in ".DIV" settings files.

#include <string>

#include "fields/divide_fields.h"
#include "lists/processing_frame.h"

namespace tabrook {

// The divide screen, until the user leaves it or a run has completed.
void DivideOperation();

// The run that rewrites the list: the first record gets the new field's
// name, every other record has the field divided; with `name_first` false
// the first record is divided too, as one like the others.
RunPlan DividePlan(DivideDirection direction, int field, const std::string& name,
                   const ExceptionLists& lists, bool name_first = true);

// That run on the screen. Gives -1 when the run was refused at
// the keep question, aborted with Esc or failed (the list is then as it
// was), else 0.
int RunDivide(DivideDirection direction, int field, const std::string& name,
              const ExceptionLists& lists);

}  // namespace tabrook
