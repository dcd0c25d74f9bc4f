#include <memory>
#include <vector>

#include "fields/divide_operation.h"
#include "lists/processing_frame.h"
#include "lists/run_presenter.h"

namespace tabrook {

RunPlan DividePlan(DivideDirection direction, int field, const std::string& name,
                   const ExceptionLists& lists, bool name_first) {
  // The divider keeps views of its word lists: copies live with the plan.
  struct Divide {
    Divide(DivideDirection direction, int field, const std::string& name,
           const ExceptionLists& lists)
        : name(name),
          suffixes(lists.suffixes.begin(), lists.suffixes.end()),
          prefixes(lists.prefixes.begin(), lists.prefixes.end()),
          divider(direction, field, {suffixes, prefixes}) {}
    const std::string name;
    const std::vector<std::string> suffixes, prefixes;
    FieldDivider divider;
  };
  auto divide = std::make_shared<Divide>(direction, field, name, lists);
  RunPlan plan;
  plan.window.top = plan.window.bottom = 10;
  plan.window.left = 26;
  plan.window.right = 54;
  plan.window.border = 2;
  plan.window.title = "DIVIDING";
  plan.window.labels = {{10, 27, "Records Changed :         "}};
  const Counter changed = plan.window.AddCounter(10, 44);
  // The first record names the fields: it gets the new name, never divided.
  const auto step = [divide, name_first, changed](FieldDivider& divider, std::string_view record,
                                                  RunContext& run) {
    run.out().WriteRecord(run.first_record() && name_first
                              ? divider.InsertName(record, divide->name)
                              : divider.Divide(record));
    ++run.counter(changed);
    return FileStatus{};
  };
  // Every worker gets a divider of its own; the word lists it looks at stay
  // with the plan's copy, which the steps keep alive.
  plan.steps = RecordRun{
      .make_step = StepsOnCopiesOf(std::shared_ptr<FieldDivider>(divide, &divide->divider), step),
      .apart = true,
      .numbered = false};
  return plan;
}

int RunDivide(DivideDirection direction, int field, const std::string& name,
              const ExceptionLists& lists) {
  return RunProcessingFrame(DividePlan(direction, field, name, lists)) == RunOutcome::kFinished
             ? 0
             : -1;
}

}  // namespace tabrook
