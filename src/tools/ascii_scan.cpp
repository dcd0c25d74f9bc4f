/*
 * Tallies the bytes of the current list and passes the counts to the ASCII tables.
 * RunProcessingFrame drives the work through the plan's callbacks, which fill `counts` and
 * `line_end` by reference; both are locals, so the callbacks must not outlive ScanListCharacters.
 */
#include "tools/ascii_scan.h"

#include "lists/processing_frame.h"
#include "lists/run_presenter.h"
#include "tools/ascii_tables.h"

namespace tabrook {

void CountBytes(std::string_view block, ByteCounts& counts) {
  // Where char is signed, byte 0xE9 would be index -23 without the cast.
  for (char c : block) ++counts[static_cast<unsigned char>(c)];
}

void ScanListCharacters() {
  ByteCounts counts{};
  RunPlan plan;
  plan.use = ReadOnly{};
  plan.window.top = 10;
  plan.window.left = 28;
  plan.window.bottom = 10;
  plan.window.right = 54;
  plan.window.border = 2;
  plan.window.title = "Scanning File...";
  plan.window.labels = {{10, 28, "Bytes Scanned:"}};
  const Counter scanned = plan.window.AddCounter(10, 42);
  const auto make_step = [&counts](StepFor) -> BlockStep {
    return [&counts](std::string_view block, size_t&, RunContext&) {
      CountBytes(block, counts);
      return FileStatus{};
    };
  };
  plan.steps = BlockRun{.make_step = make_step, .block_bytes = 4096, .position = scanned};
  // The list's line end as its reader decides it, for the summary's classes.
  LineEnd line_end = LineEnd::kCrLf;
  plan.start = [&line_end](RunContext& run) {
    line_end = run.in().line_end();
    return FileStatus{};
  };
  // Any other outcome leaves partial counts, which are dropped.
  if (RunProcessingFrame(plan) == RunOutcome::kFinished)
    ShowAsciiTables(AsciiMode::kScan, counts, line_end);
}

}  // namespace tabrook
