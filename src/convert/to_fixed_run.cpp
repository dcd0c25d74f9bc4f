#include "convert/to_fixed_run.h"

#include <memory>

#include "convert/field_widths.h"
#include "convert/fixed_record.h"

namespace tabrook {

namespace {

ProgressWindow CounterWindow(const char* title, const char* label) {
  ProgressWindow window;  // interior row 10, columns 14 to 66, border 2
  window.title = title;
  window.labels = {{10, 15, label}};
  window.counters = {{10, 34}};
  return window;
}

}  // namespace

RunPlan AutoSizePlan(bool exclude_first, int n, std::shared_ptr<std::vector<int>> widths) {
  auto measure = std::make_shared<WidthMeasure>(n);
  RunPlan plan;
  plan.read_only = true;
  plan.window = CounterWindow("SCANNING...", "Records Read      :");
  plan.each_record = [measure, exclude_first](std::string_view record, RunContext& run) {
    const bool header = exclude_first && run.record_number() == 1;
    if (!header) measure->Measure(record);
    run.counter(0) = run.record_number() - (exclude_first ? 1 : 0);
    return FileStatus{};
  };
  plan.finish = [measure, widths](RunContext&) {
    *widths = measure->widths();
    return FileStatus{};
  };
  return plan;
}

RunOutcome AutoSizeScan(bool exclude_first, std::vector<int>& widths, int n) {
  auto measured = std::make_shared<std::vector<int>>();
  const RunOutcome outcome = RunProcessingFrame(AutoSizePlan(exclude_first, n, measured));
  if (outcome == RunOutcome::kFinished) widths = *measured;
  return outcome;
}

RunPlan ToFixedPlan(std::span<const int> widths, bool crlf) {
  auto builder =
      std::make_shared<FixedRecordBuilder>(std::vector<int>(widths.begin(), widths.end()));
  RunPlan plan;
  plan.window = CounterWindow("TRANSLATING...", "Records Converted :");
  plan.each_record = [builder, crlf](std::string_view record, RunContext& run) {
    RecordWriter& out = run.out();
    if (crlf)
      out.WriteRecord(builder->Build(record));
    else
      out.WriteBytes(builder->Build(record));
    run.counter(0) = run.record_number();
    return FileStatus{};
  };
  return plan;
}

RunOutcome ConvertToFixed(std::span<const int> widths, bool crlf) {
  return RunProcessingFrame(ToFixedPlan(widths, crlf));
}

}  // namespace tabrook
