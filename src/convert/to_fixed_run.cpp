#include "convert/to_fixed_run.h"

#include <algorithm>
#include <memory>

#include "convert/field_widths.h"
#include "convert/fixed_record.h"
#include "lists/run_presenter.h"
#include "screen/text_form.h"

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
  // One measure for the first record and one for each worker thread; the
  // widths are the widest of them all.
  auto measures = std::make_shared<std::vector<std::shared_ptr<WidthMeasure>>>();
  measures->push_back(std::make_shared<WidthMeasure>(n));
  RunPlan plan;
  plan.read_only = true;
  plan.window = CounterWindow("SCANNING...", "Records Read      :");
  plan.each_record = [measure = measures->front(), exclude_first](std::string_view record,
                                                                  RunContext& run) {
    const bool header = exclude_first && run.record_number() == 1;
    if (!header) {
      measure->Measure(record);
      ++run.counter(0);
    }
    return FileStatus{};
  };
  plan.start = [measures](RunContext&) {
    measures->resize(1);  // worker measures of an earlier run of the plan
    return FileStatus{};
  };
  plan.make_step = [measures, n]() -> RecordStep {
    auto mine = std::make_shared<WidthMeasure>(n);
    measures->push_back(mine);
    return [mine](std::string_view record, RunContext& run) {
      mine->Measure(record);
      ++run.counter(0);
      return FileStatus{};
    };
  };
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
  plan.notices = {"Records cut (fields past the layout): #",
                  "Fields cut before a UTF-8 character: #", "Fields cut to the width of 999: #"};
  const auto step = [crlf, cut = NoticeCounter(plan, 0), cut_characters = NoticeCounter(plan, 1),
                     cut_capped = NoticeCounter(plan, 2)](
                        FixedRecordBuilder& build, std::string_view record, RunContext& run) {
    RecordWriter& out = run.out();
    if (crlf)
      out.WriteRecord(build.Build(record));
    else
      out.WriteBytes(build.Build(record));
    ++run.counter(0);
    if (build.cut()) ++run.counter(cut);
    run.counter(cut_characters) += build.cut_characters();
    run.counter(cut_capped) += build.cut_capped();
    return FileStatus{};
  };
  plan.each_record = [builder, step](std::string_view record, RunContext& run) {
    return step(*builder, record, run);
  };
  plan.make_step = StepsOnCopiesOf(builder, step);
  return plan;
}

RunOutcome ConvertToFixed(std::span<const int> widths, bool crlf, std::vector<bool> capped) {
  return RunProcessingFrame(ToFixedPlan(widths, crlf, std::move(capped)));
}

}  // namespace tabrook
