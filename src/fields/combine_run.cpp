/*
 * Builds the run that rewrites the list with two fields combined, and starts it. The plan joins a
 * small counter window to a step that combines, writes and counts one record.
 */
#include <memory>

#include "fields/combine_fields.h"
#include "fields/combine_operation.h"
#include "lists/processing_frame.h"
#include "lists/run_presenter.h"

namespace tabrook {

RunPlan CombinePlan(int constant, int mobile, const std::string& delimiter) {
  auto combiner = std::make_shared<FieldCombiner>(constant, mobile, delimiter);
  RunPlan plan;
  plan.window.top = plan.window.bottom = 10;
  plan.window.left = 26;
  plan.window.right = 54;
  plan.window.border = 2;
  plan.window.title = "COMBINING...";
  plan.window.labels = {{10, 27, "Records Changed :         "}};
  const Counter changed = plan.window.AddCounter(10, 44);
  // Every record is combined, the first one too, and every one counts.
  const auto combine = [changed](FieldCombiner& combiner, std::string_view record,
                                 RunContext& run) {
    // The combined record may be a view into the combiner's own buffer, so it is written before
    // the next call reuses that buffer. A record with too few fields comes back unchanged and is
    // still written and counted.
    run.out().WriteRecord(combiner.Combine(record));
    ++run.counter(changed);
    return FileStatus{};
  };
  plan.steps =
      RecordRun{.make_step = StepsOnCopiesOf(combiner, combine), .apart = true, .numbered = false};
  return plan;
}

int RunCombine(int constant, int mobile, const std::string& delimiter) {
  return RunProcessingFrame(CombinePlan(constant, mobile, delimiter)) == RunOutcome::kFinished ? 0
                                                                                               : -1;
}

}  // namespace tabrook
