#include "verify/verify_run.h"

#include <memory>

#include "globals/globals.h"
#include "lists/current_list.h"
#include "lists/delimited.h"
#include "lists/run_presenter.h"
#include "screen/background.h"
#include "screen/windows.h"
#include "verify/bad_records.h"
#include "verify/verify_record.h"

namespace tabrook {

namespace {

struct VerifyCounters {
  Counter input, output, invalid;
};

// The run's screen: a plain frame over the background, and in it the window
// with the three counters.
VerifyCounters AddVerifyWindow(ProgressWindow& window) {
  window.top = window.bottom = 10;
  window.left = 4;
  window.right = 77;
  window.border = 2;
  window.title = "VERIFYING...";
  window.title_attr = WindowFg;
  window.labels = {{10, 5, "Records Input:          Records Output:          Invalid Records:"}};
  window.backdrop = [] {
    DrawBackground();
    OpenWindow(3, 2, 23, 79, 1, WindowFg, WindowBg, GrowWindows, 0, 0, "");
  };
  return {window.AddCounter(10, 19), window.AddCounter(10, 44), window.AddCounter(10, 70)};
}

// A record after the first: kept, or moved to the bad-records file.
FileStatus VerifyRecord(std::string_view record, int reference_fields,
                        const VerifyCounters& counters, RunContext& run) {
  ++run.counter(counters.input);
  const RecordFault fault = CheckRecord(record, reference_fields);
  if (fault == RecordFault::kNone) {
    run.out().WriteRecord(record);
    ++run.counter(counters.output);
    return FileStatus{};
  }
  ++run.counter(counters.invalid);
  WriteBadRecord(run.side(), fault, record);
  return run.side().status();
}

}  // namespace

RunPlan VerifyPlan(std::shared_ptr<BadRecords> bad, int fields) {
  RunPlan plan;
  const VerifyCounters counters = AddVerifyWindow(plan.window);
  plan.start = [bad](RunContext& run) { return bad->Open(run.line_end()); };
  RewriteList rewrite;
  rewrite.side = [bad] { return bad->writer(); };
  plan.use = rewrite;
  // The first record is the model, unless the count is given: never
  // tested, always kept. The workers' steps are made once it is known.
  auto reference_fields = std::make_shared<int>(fields);
  const auto step = [counters, given = fields > 0](int& reference_fields, std::string_view record,
                                                   RunContext& run) {
    if (run.first_record() && !given) {
      reference_fields = CountFields(record);
      run.out().WriteRecord(record);
      run.counter(counters.input) = run.counter(counters.output) = 1;
      return FileStatus{};
    }
    return VerifyRecord(record, reference_fields, counters, run);
  };
  plan.steps = RecordRun{
      .make_step = StepsOnCopiesOf(reference_fields, step), .apart = true, .numbered = false};
  // The moved records are safe on disk before the list loses them.
  plan.finish = [bad](RunContext&) { return bad->Close(); };
  plan.after = [bad](bool replaced) { return replaced ? bad->Tidy() : bad->Restore(); };
  return plan;
}

VerifyEnd VerifyList() {
  if (!AcceptDelimitedList()) return VerifyEnd::kLeaveMenu;
  auto bad = std::make_shared<BadRecords>();
  if (!bad->Prepare()) return VerifyEnd::kLeaveMenu;
  // Asked before anything changes, so that Esc here leaves every file as it was.
  const std::optional<Keep> keep = AskKeepBackup();
  if (!keep) return VerifyEnd::kLeaveMenu;

  RunProcessingFrame(VerifyPlan(bad), *keep);
  return VerifyEnd::kBackToMenu;
}

}  // namespace tabrook
