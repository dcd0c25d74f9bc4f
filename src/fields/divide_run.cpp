#include "fields/divide_operation.h"
#include "lists/processing_frame.h"

namespace tabrook {

int RunDivide(DivideDirection direction, int field, const std::string& name,
              const ExceptionLists& lists) {
  FieldDivider divider(direction, field, lists);
  RunPlan plan;
  plan.window.top = plan.window.bottom = 10;
  plan.window.left = 26;
  plan.window.right = 54;
  plan.window.border = 2;
  plan.window.title = "DIVIDING";
  plan.window.labels = {{10, 27, "Records Changed :         "}};
  plan.window.counters = {{10, 44}};
  // The first record names the fields: it gets the new name, never divided.
  plan.each_record = [&](std::string_view record, RunContext& run) {
    run.out().WriteRecord(run.record_number() == 1 ? divider.InsertName(record, name)
                                                   : divider.Divide(record));
    ++run.counter(0);
    return FileStatus{};
  };
  return RunProcessingFrame(plan) == RunOutcome::kFinished ? 0 : -1;
}

}  // namespace tabrook
