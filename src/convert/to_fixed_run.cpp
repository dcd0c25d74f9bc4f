#include "convert/to_fixed_run.h"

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

RunOutcome AutoSizeScan(bool exclude_first, std::vector<int>& widths, int n) {
  WidthMeasure measure(n);
  RunPlan plan;
  plan.read_only = true;
  plan.window = CounterWindow("SCANNING...", "Records Read      :");
  plan.each_record = [&](std::string_view record, RunContext& run) {
    const bool header = exclude_first && run.record_number() == 1;
    if (!header) measure.Measure(record);
    run.counter(0) = run.record_number() - (exclude_first ? 1 : 0);
    return FileStatus{};
  };
  const RunOutcome outcome = RunProcessingFrame(plan);
  if (outcome == RunOutcome::kFinished) widths = measure.widths();
  return outcome;
}

RunOutcome ConvertToFixed(std::span<const int> widths, bool crlf) {
  FixedRecordBuilder builder(std::vector<int>(widths.begin(), widths.end()));
  RunPlan plan;
  plan.window = CounterWindow("TRANSLATING...", "Records Converted :");
  plan.each_record = [&](std::string_view record, RunContext& run) {
    RecordWriter& out = run.out();
    if (crlf)
      out.WriteRecord(builder.Build(record));
    else
      out.WriteBytes(builder.Build(record));
    run.counter(0) = run.record_number();
    return FileStatus{};
  };
  return RunProcessingFrame(plan);
}

}  // namespace tabrook
