#include "filters/filter_run.h"

#include <memory>

#include "lists/run_presenter.h"

namespace tabrook {

namespace {

ProgressWindow FilterProgressWindow() {
  ProgressWindow window;
  window.top = window.bottom = 10;
  window.left = 14;
  window.right = 66;
  window.border = 2;
  window.title = "TRANSLATING...";
  window.labels = {{10, 15, "Records Read :         Records Changed :         "}};
  window.counters = {{10, 29}, {10, 55}};
  return window;
}

// A record after the first; `left` is the counter of the fields the change
// left as they were, or 0 for none.
FileStatus RewriteRecord(RecordRewrite& rewrite, size_t left, std::string_view record,
                         RunContext& run) {
  ++run.counter(0);
  bool changed = false;
  run.out().WriteRecord(rewrite.Next(record, changed));
  if (changed) ++run.counter(1);
  if (left > 0) run.counter(left) += rewrite.left();
  return run.out().status();
}

}  // namespace

RunPlan FieldFilterPlan(const FieldChange& change, const std::string& left_notice, int fields) {
  auto rewrite = std::make_shared<RecordRewrite>(change);
  if (fields > 0) rewrite->SetFieldCount(fields);
  RunPlan plan;
  plan.window = FilterProgressWindow();
  if (!left_notice.empty()) plan.notices = {left_notice};
  const size_t left = left_notice.empty() ? 0 : NoticeCounter(plan, 0);
  const auto step = [left](RecordRewrite& mine, std::string_view record, RunContext& run) {
    return RewriteRecord(mine, left, record, run);
  };
  plan.each_record = [rewrite, step, given = fields > 0](std::string_view record, RunContext& run) {
    if (run.record_number() > 1 || given) return step(*rewrite, record, run);
    run.counter(0) = 1;
    run.out().WriteRecord(rewrite->First(record));
    return run.out().status();
  };
  plan.make_step = StepsOnCopiesOf(rewrite, step);
  return plan;
}

RunPlan FilterPlan(int target, const FilterCodes& codes, int fields) {
  return FieldFilterPlan(
      [target, filter = FieldFilter(codes)](std::span<std::string> record_fields) {
        FilterRecordFields(record_fields, target, filter);
        return 0;
      },
      "", fields);
}

RunPlan PhoneFilterPlan(int target, int style, const PhoneFormat& format, int fields) {
  return FieldFilterPlan(PhoneFieldChange(target, style, format),
                         "Numbers left as they were (extra digits): #", fields);
}

RunOutcome RunFilter(int target, const FilterCodes& codes) {
  return RunProcessingFrame(FilterPlan(target, codes));
}

RunOutcome RunPhoneFilter(int target, int style, const PhoneFormat& format) {
  return RunProcessingFrame(PhoneFilterPlan(target, style, format));
}

}  // namespace tabrook
