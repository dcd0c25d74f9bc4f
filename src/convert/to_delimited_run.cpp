#include "convert/to_delimited_run.h"

#include <memory>
#include <string>

#include "lists/run_presenter.h"

namespace tabrook {

namespace {

// Records that end with line ends, each read up to its own.
RunPlan LinePlan(RunPlan plan, QuoteMode mode, int record_length, const FieldTable& fields) {
  plan.notices = {"Records cut (bytes past the record length): #"};
  plan.start = [](RunContext& run) {
    run.in().set_blank_tail_ends(true);
    return FileStatus{};
  };
  const auto step = [mode, length = size_t(record_length), fields, cut = NoticeCounter(plan, 0)](
                        std::string& delimited, std::string_view record, RunContext& run) {
    if (record.size() > length) {
      ++run.counter(cut);
      record = record.substr(0, length);
    }
    BuildDelimitedRecord(record, fields, mode, delimited);
    run.out().WriteRecord(delimited);
    ++run.counter(0);
    return FileStatus{};
  };
  auto state = std::make_shared<std::string>();
  plan.each_record = [state, step](std::string_view record, RunContext& run) {
    return step(*state, record, run);
  };
  plan.make_step = StepsOnCopiesOf(state, step);
  return plan;
}

}  // namespace

RunPlan ToDelimitedPlan(QuoteMode mode, int record_length, int delimiter,
                        const FieldTable& fields) {
  RunPlan plan;  // interior row 10, columns 14 to 66, border 2
  plan.window.title = "TRANSLATING...";
  plan.window.labels = {{10, 15, "Records Converted :"}};
  plan.window.counters = {{10, 34}};
  if (delimiter > 0) return LinePlan(std::move(plan), mode, record_length, fields);
  plan.block_bytes = size_t(record_length);
  // Each step converts into a record of its own.
  const auto make_step = [mode, fields]() -> BlockStep {
    return [delimited = std::make_shared<std::string>(), mode, fields](std::string_view block,
                                                                       size_t&, RunContext& run) {
      BuildDelimitedRecord(block, fields, mode, *delimited);
      run.out().WriteRecord(*delimited);
      ++run.counter(0);
      return FileStatus{};
    };
  };
  plan.each_block = make_step();
  plan.make_block_step = make_step;
  return plan;
}

RunOutcome ConvertToDelimited(QuoteMode mode, int record_length, int delimiter,
                              const FieldTable& fields) {
  return RunProcessingFrame(ToDelimitedPlan(mode, record_length, delimiter, fields));
}

}  // namespace tabrook
