#include "convert/literal_run.h"

#include <string>

#include "control/globals.h"
#include "convert/literal_bytes.h"

namespace tabrook {

namespace {

constexpr size_t kBlockBytes = 2048;

}  // namespace

RunOutcome RunLiteralTranslation(const TranslatePairs& pairs) {
  const LiteralTranslator translator(pairs);
  std::string out;
  out.reserve(kBlockBytes * 2);
  RunPlan plan;
  plan.window.top = plan.window.bottom = 10;
  plan.window.left = 28;
  plan.window.right = 54;
  plan.window.border = 2;
  plan.window.title = "TRANSLATING";
  plan.window.title_attr = WindowText;
  plan.window.labels = {{10, 28, "Bytes Converted:"}};
  plan.window.counters = {{10, 44}};
  plan.position_counter = 0;
  plan.block_bytes = kBlockBytes;
  // Only the file's last block is shorter than a full one.
  plan.each_block = [&](std::string_view block, size_t& consumed, RunContext& run) {
    out.clear();
    consumed = translator.Translate(block, block.size() < kBlockBytes, out);
    run.out().WriteBytes(out);
    return FileStatus{};
  };
  return RunProcessingFrame(plan);
}

}  // namespace tabrook
