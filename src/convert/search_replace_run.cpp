#include "convert/search_replace_run.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  TranslatePairs pairs;
  FieldRewrite rewrite{0};
  std::string mask;
  // For the pairs on every field: the record's fields, the one being
  // changed and the record made of them, reused from record to record.
  std::vector<std::string_view> fields;
  std::string field, joined;
};

// The pairs on every field of the record: the fields that no pair can
// change go into the new record as they stand, only the others are copied
// to be changed. The same bytes as splitting the record into copies of its
// fields and joining them again, padding and surplus fields included.
std::string_view ReplaceInEveryField(Replace& state, std::string_view record) {
  state.fields.resize(size_t(state.rewrite.count()));
  size_t surplus = record.size();
  SplitFields(record, state.fields, surplus);
  std::string& joined = state.joined;
  joined.clear();
  for (size_t i = 0; i < state.fields.size(); ++i) {
    if (i > 0) joined += ',';
    if (PairsMayMatch(state.fields[i], state.pairs)) {
      state.field.assign(state.fields[i]);
      ReplacePairsInField(state.field, state.mask, state.pairs);
      joined += state.field;
    } else {
      joined += state.fields[i];
    }
  }
  joined += record.substr(surplus);
  return joined;
}

// A record after the first.
FileStatus ReplaceInRecord(Replace& state, int target, ReplaceCounters counters,
                           std::string_view record, RunContext& run) {
  FieldRewrite& rewrite = state.rewrite;
  const TranslatePairs& pairs = state.pairs;
  ++run.counter(counters.read);
  std::string* field = nullptr;
  if (rewrite.count() == 0) {
    // A first record without fields gives no field count to split by:
    // such a list is written as it is.
    run.out().WriteRecord(record);
  } else if (target >= 1 && (field = rewrite.SplitOne(record, target)) != nullptr) {
    // One field of a record that needs no padding: the rest stays as read.
    ReplacePairsInField(*field, state.mask, pairs);
    bool changed = false;
    run.out().WriteRecord(rewrite.JoinOne(changed));
    if (changed) ++run.counter(counters.changed);
  } else if (!PairsMayMatch(record, pairs) && CountFields(record) >= rewrite.count()) {
    // Nothing to replace and no field to add: the record
    // comes out as it went in.
    run.out().WriteRecord(record);
  } else {
    std::string_view joined;
    if (target == 0) {
      joined = ReplaceInEveryField(state, record);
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
  auto state = std::make_shared<Replace>();
  state->pairs = pairs;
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
    if (run.record_number() > 1 || given)
      return ReplaceInRecord(mine, target, counters, record, run);
    // The first record names the fields and gives their count.
    run.counter(counters.read) = 1;
    mine.rewrite = FieldRewrite(CountFields(record));
    run.out().WriteRecord(record);
    return FileStatus{};
  };
  plan.steps = RecordRun{.make_step = StepsOnCopiesOf(state, step), .apart = true};
  return plan;
}

RunOutcome RunSearchReplace(int target, const TranslatePairs& pairs) {
  return RunProcessingFrame(SearchReplacePlan(target, pairs));
}

}  // namespace tabrook
