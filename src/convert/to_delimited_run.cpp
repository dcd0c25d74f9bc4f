/*
 * Builds the plan that turns fixed records into delimited ones and hands it to the processing
 * frame. ToDelimitedPlan prepares the window and its counter, then chooses how the list is read:
 * line by line through LinePlan when a delimiter is given, otherwise in blocks of the record
 * length. Both ways pass the record, the field table and the quote mode to BuildDelimitedRecord,
 * write the result and count it.
 */
#include "convert/to_delimited_run.h"

#include <memory>
#include <string>

#include "lists/run_presenter.h"

namespace tabrook {

namespace {

// Records that end with line ends, each read up to its own.
RunPlan LinePlan(RunPlan plan, Counter converted, QuoteMode mode, int record_length,
                 const FieldTable& fields) {
  const Counter cut = plan.AddNotice("Records cut (bytes past the record length): #");
  plan.start = [](RunContext& run) {
    run.in().set_blank_tail_ends(true);
    return FileStatus{};
  };
  const auto step = [mode, length = size_t(record_length), fields, converted, cut](
                        std::string& delimited, std::string_view record, RunContext& run) {
    // With a length of 80, a line of 95 bytes is counted as cut and loses its last 15 bytes; it is
    // still converted and counted there too.
    if (record.size() > length) {
      ++run.counter(cut);
      record = record.substr(0, length);
    }
    run.out().WriteRecord(BuildDelimitedRecord(record, fields, mode, delimited));
    ++run.counter(converted);
    return FileStatus{};
  };
  plan.steps = RecordRun{.make_step = StepsOnCopiesOf(std::make_shared<std::string>(), step),
                         .apart = true,
                         .numbered = false};
  return plan;
}

}  // namespace

RunPlan ToDelimitedPlan(QuoteMode mode, int record_length, int delimiter,
                        const FieldTable& fields) {
  RunPlan plan;  // interior row 10, columns 14 to 66, border 2
  plan.window.title = "TRANSLATING...";
  plan.window.labels = {{10, 15, "Records Converted :"}};
  const Counter converted = plan.window.AddCounter(10, 34);
  // The counter is registered before this branch, so both ways of reading share it. LinePlan takes
  // the plan over, and the return keeps the moved-from plan from being used below.
  if (delimiter > 0) return LinePlan(std::move(plan), converted, mode, record_length, fields);
  // Each step converts into a record of its own.
  const auto make_step = [mode, fields, converted](StepFor) -> BlockStep {
    return [delimited = std::make_shared<std::string>(), mode, fields, converted](
               std::string_view block, size_t&, RunContext& run) {
      run.out().WriteRecord(BuildDelimitedRecord(block, fields, mode, *delimited));
      ++run.counter(converted);
      return FileStatus{};
    };
  };
  plan.steps = BlockRun{.make_step = make_step,
                        .block_bytes = size_t(record_length),
                        .sharing = BlockSharing::kApart,
                        .position = std::nullopt};
  return plan;
}

RunOutcome ConvertToDelimited(QuoteMode mode, int record_length, int delimiter,
                              const FieldTable& fields) {
  return RunProcessingFrame(ToDelimitedPlan(mode, record_length, delimiter, fields));
}

}  // namespace tabrook
