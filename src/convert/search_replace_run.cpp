#include "convert/search_replace_run.h"

#include <memory>
#include <string>
#include <string_view>

#include "convert/search_replace.h"
#include "globals/globals.h"
#include "lists/delimited.h"
#include "lists/run_presenter.h"

namespace tabrook {

namespace {

struct ReplaceCounters {
  Counter read, changed;
};

struct Replace {
  explicit Replace(const TranslatePairs& pairs) : pairs(pairs), every_field(pairs) {}
  TranslatePairs pairs;
  FieldRewrite rewrite{0};
  std::string mask, field;
  EveryFieldReplacer every_field;
};

// A record after the first.
FileStatus ReplaceInRecord(Replace& state, int target, ReplaceCounters counters,
                           std::string_view record, RunContext& run) {
  FieldRewrite& rewrite = state.rewrite;
  const TranslatePairs& pairs = state.pairs;
  ++run.counter(counters.read);
  std::string_view found;
  if (rewrite.count() == 0) {
    // A first record without fields gives no field count to split by:
    // such a list is written as it is.
    run.out().WriteRecord(record);
  } else if (target >= 1 && rewrite.FindOne(record, target, found)) {
    // One field of a record that needs no padding: the rest stays as read,
    // and the field too where no pair can change it.
    if (!PairsMayMatch(found, pairs)) {
      run.out().WriteRecord(record);
    } else {
      state.field.assign(found);
      ReplacePairsInField(state.field, state.mask, pairs);
      bool changed = false;
      run.out().WriteRecord(rewrite.JoinOne(state.field, changed));
      if (changed) ++run.counter(counters.changed);
    }
  } else if (!PairsMayMatch(record, pairs) && CountFields(record) >= rewrite.count()) {
    // Nothing to replace and no field to add: the record
    // comes out as it went in.
    run.out().WriteRecord(record);
  } else {
    std::string_view joined;
    if (target == 0) {
      joined = state.every_field.Replace(record, rewrite.count());
    } else {
      ReplacePairsInFields(rewrite.Split(record), target, pairs, state.mask);
      joined = rewrite.Join();
    }
    if (joined != record) ++run.counter(counters.changed);
    run.out().WriteRecord(joined);
  }
  return FileStatus{};
}

}  // namespace

RunPlan SearchReplacePlan(int target, const TranslatePairs& pairs, int fields) {
  auto state = std::make_shared<Replace>(pairs);
  state->rewrite = FieldRewrite(fields);
  RunPlan plan;
  plan.window.top = plan.window.bottom = 10;
  plan.window.left = 14;
  plan.window.right = 66;
  plan.window.border = 2;
  plan.window.title = "TRANSLATING...";
  plan.window.title_attr = WindowFg;
  plan.window.labels = {{10, 15, "Records Read :         Records Changed :         "}};
  const ReplaceCounters counters{plan.window.AddCounter(10, 29), plan.window.AddCounter(10, 55)};
  const auto step = [target, counters, given = fields > 0](Replace& mine, std::string_view record,
                                                           RunContext& run) {
    if (!run.first_record() || given) return ReplaceInRecord(mine, target, counters, record, run);
    // The first record names the fields and gives their count.
    run.counter(counters.read) = 1;
    mine.rewrite = FieldRewrite(CountFields(record));
    run.out().WriteRecord(record);
    return FileStatus{};
  };
  plan.steps =
      RecordRun{.make_step = StepsOnCopiesOf(state, step), .apart = true, .numbered = false};
  return plan;
}

RunOutcome RunSearchReplace(int target, const TranslatePairs& pairs) {
  return RunProcessingFrame(SearchReplacePlan(target, pairs));
}

}  // namespace tabrook
