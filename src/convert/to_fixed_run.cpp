#include "convert/to_fixed_run.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "convert/field_widths.h"
#include "convert/fixed_record.h"
#include "lists/line_end.h"
#include "lists/run_presenter.h"
#include "screen/text_form.h"

namespace tabrook {

namespace {

ProgressWindow CounterWindow(const char* title, const char* label) {
  ProgressWindow window;  // interior row 10, columns 14 to 66, border 2
  window.title = title;
  window.labels = {{10, 15, label}};
  return window;
}

}  // namespace

RunPlan AutoSizePlan(bool exclude_first, int n, std::shared_ptr<std::vector<int>> widths) {
  // One measure for the first step and one for each worker thread; the
  // widths are the widest of them all.
  auto measures = std::make_shared<std::vector<std::shared_ptr<WidthMeasure>>>();
  measures->push_back(std::make_shared<WidthMeasure>(n));
  RunPlan plan;
  plan.use = ReadOnly{};
  plan.window = CounterWindow("SCANNING...", "Records Read      :");
  const Counter read = plan.window.AddCounter(10, 34);
  plan.start = [measures](RunContext&) {
    measures->resize(1);  // worker measures of an earlier run of the plan
    return FileStatus{};
  };
  const auto make_step = [measures, n, exclude_first, read](StepFor made_for) -> RecordStep {
    std::shared_ptr<WidthMeasure> mine = measures->front();
    if (made_for == StepFor::kWorker) {
      mine = std::make_shared<WidthMeasure>(n);
      measures->push_back(mine);
    }
    return [mine, exclude_first, read](std::string_view record, RunContext& run) {
      const bool header = exclude_first && run.first_record();
      if (!header) {
        mine->Measure(record);
        ++run.counter(read);
      }
      return FileStatus{};
    };
  };
  // In ranges, whole blocks of records at once, each worker with a measure
  // of its own; never the first record, which is the header.
  const auto make_records_step = [measures, n, read](StepFor) -> RecordsStep {
    auto mine = std::make_shared<WidthMeasure>(n);
    measures->push_back(mine);
    return [mine, read](std::string_view bytes, size_t& taken, int64_t& records, RunContext& run) {
      const RecordsMeasured measured = mine->MeasureRecords(bytes, run.in().line_end());
      taken = measured.taken;
      records = measured.records;
      run.counter(read) += measured.records;
      return FileStatus{};
    };
  };
  // Only the first record is told by its number.
  plan.steps = RecordRun{.make_step = make_step,
                         .apart = true,
                         .numbered = false,
                         .make_records_step = make_records_step};
  plan.finish = [measures, widths](RunContext&) {
    *widths = measures->front()->widths();
    for (const auto& measure : *measures)
      for (size_t k = 0; k < widths->size() && k < measure->widths().size(); ++k)
        (*widths)[k] = std::max((*widths)[k], measure->widths()[k]);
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

RunPlan ToFixedPlan(std::span<const int> widths, bool crlf, std::vector<bool> capped) {
  // The list's text form is decided once, for the whole run.
  auto builder =
      std::make_shared<FixedRecordBuilder>(std::vector<int>(widths.begin(), widths.end()),
                                           ListTextForm() == TextForm::kUtf8, std::move(capped));
  RunPlan plan;
  plan.window = CounterWindow("TRANSLATING...", "Records Converted :");
  const Counter converted = plan.window.AddCounter(10, 34);
  const Counter cut = plan.AddNotice("Records cut (fields past the layout): #");
  const Counter cut_characters = plan.AddNotice("Fields cut before a UTF-8 character: #");
  const Counter cut_capped = plan.AddNotice("Fields cut to the width of 999: #");
  const auto step = [crlf, converted, cut, cut_characters, cut_capped](
                        FixedRecordBuilder& build, std::string_view record, RunContext& run) {
    // Made straight in the writer's buffer, its line end after it.
    RecordWriter& out = run.out();
    const std::string_view end = crlf ? LineEndBytes(out.line_end()) : std::string_view();
    const size_t length = size_t(std::max(build.record_length(), 0));
    char* at = out.Reserve(length + end.size());
    if (!at) return out.status();
    build.BuildInto(record, at);
    if (!end.empty()) std::memcpy(at + length, end.data(), end.size());
    out.Commit(length + end.size());
    ++run.counter(converted);
    if (build.cut()) ++run.counter(cut);
    run.counter(cut_characters) += build.cut_characters();
    run.counter(cut_capped) += build.cut_capped();
    return FileStatus{};
  };
  plan.steps =
      RecordRun{.make_step = StepsOnCopiesOf(builder, step), .apart = true, .numbered = false};
  return plan;
}

RunOutcome ConvertToFixed(std::span<const int> widths, bool crlf, std::vector<bool> capped) {
  return RunProcessingFrame(ToFixedPlan(widths, crlf, std::move(capped)));
}

}  // namespace tabrook
