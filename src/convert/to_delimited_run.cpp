#include "convert/to_delimited_run.h"

#include <memory>
#include <string>

namespace tabrook {

RunPlan ToDelimitedPlan(QuoteMode mode, int record_length, int delimiter,
                        const FieldTable& fields) {
  RunPlan plan;  // interior row 10, columns 14 to 66, border 2
  plan.window.title = "TRANSLATING...";
  plan.window.labels = {{10, 15, "Records Converted :"}};
  plan.window.counters = {{10, 34}};
  plan.block_bytes = size_t(record_length + delimiter);
  // Each step converts into a record of its own; the delimiter bytes after
  // each record are never part of a field.
  const auto make_step = [mode, record_length, fields]() -> BlockStep {
    return [delimited = std::make_shared<std::string>(), mode, record_length, fields](
               std::string_view block, size_t&, RunContext& run) {
      BuildDelimitedRecord(block.substr(0, size_t(record_length)), fields, mode, *delimited);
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
