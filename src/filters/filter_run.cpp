/*
 * Builds and starts the runs that rewrite the current list record by record. FilterPlan and
 * PhoneFilterPlan wrap their change in a RecordRewrite and pass it to FieldFilterPlan, which adds
 * the progress window, the counters and the step for each record. RunFilter and RunPhoneFilter
 * hand the finished plan to RunProcessingFrame.
 */
#include "filters/filter_run.h"

#include <memory>
#include <optional>

#include "lists/run_presenter.h"

namespace tabrook {

namespace {

struct FilterCounters {
  Counter read, changed;
  std::optional<Counter> left;  // the fields the change left as they were
};

FilterCounters AddFilterWindow(RunPlan& plan) {
  ProgressWindow& window = plan.window;
  window.top = window.bottom = 10;
  window.left = 14;
  window.right = 66;
  window.border = 2;
  window.title = "TRANSLATING...";
  window.labels = {{10, 15, "Records Read :         Records Changed :         "}};
  return {window.AddCounter(10, 29), window.AddCounter(10, 55), std::nullopt};
}

// A record after the first.
FileStatus RewriteRecord(RecordRewrite& rewrite, const FilterCounters& counters,
                         std::string_view record, RunContext& run) {
  ++run.counter(counters.read);
  bool changed = false;
  run.out().WriteRecord(rewrite.Next(record, changed));
  if (changed) ++run.counter(counters.changed);
  if (counters.left) run.counter(*counters.left) += rewrite.left();
  return run.out().status();
}

}  // namespace

RunPlan FieldFilterPlan(RecordRewrite rewrite_each, const std::string& left_notice, int fields) {
  auto rewrite = std::make_shared<RecordRewrite>(std::move(rewrite_each));
  if (fields > 0) rewrite->SetFieldCount(fields);
  RunPlan plan;
  FilterCounters counters = AddFilterWindow(plan);
  // This must come before the step is built: the lambda copies the counters, so a notice counter
  // set later would stay empty in it.
  if (!left_notice.empty()) counters.left = plan.AddNotice(left_notice);
  const auto step = [counters, given = fields > 0](RecordRewrite& mine, std::string_view record,
                                                   RunContext& run) {
    // Without a given field count the first record goes through First and is counted as read but
    // not as changed. With a count it takes the same path as the others.
    if (!run.first_record() || given) return RewriteRecord(mine, counters, record, run);
    run.counter(counters.read) = 1;
    run.out().WriteRecord(mine.First(record));
    return run.out().status();
  };
  plan.steps =
      RecordRun{.make_step = StepsOnCopiesOf(rewrite, step), .apart = true, .numbered = false};
  return plan;
}

RunPlan FilterPlan(int target, const FilterCodes& codes, int fields) {
  if (target == 0) {
    return FieldFilterPlan(RecordRewrite(FieldFilter(codes)), "", fields);
  }
  return FieldFilterPlan(
      RecordRewrite(target, FieldValueChange([filter = FieldFilter(codes)](std::string_view field,
                                                                           std::string& value) {
                      // Filter needs room for as many bytes as the field has, so the value gets
                      // that size first and is then cut to the count returned. With halves on,
                      // "1/2" takes 3 bytes and ends as ".5" with 2.
                      value.resize(field.size());
                      value.resize(filter.Filter(field.data(), field.size(), value.data()));
                      return 0;
                    })),
      "", fields);
}

RunPlan PhoneFilterPlan(int target, int style, const PhoneFormat& format, int fields) {
  return FieldFilterPlan(RecordRewrite(target, PhoneFieldChange(target, style, format)),
                         "Numbers left as they were (extra digits): #", fields);
}

RunOutcome RunFilter(int target, const FilterCodes& codes) {
  // No field count is passed, so the first record goes through First.
  return RunProcessingFrame(FilterPlan(target, codes));
}

RunOutcome RunPhoneFilter(int target, int style, const PhoneFormat& format) {
  return RunProcessingFrame(PhoneFilterPlan(target, style, format));
}

}  // namespace tabrook
