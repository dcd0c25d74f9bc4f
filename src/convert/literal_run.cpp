#include "convert/literal_run.h"

#include <memory>
#include <string>

#include "convert/literal_bytes.h"
#include "globals/globals.h"
#include "lists/run_presenter.h"

namespace tabrook {

namespace {

constexpr size_t kBlockBytes = 2048;

}  // namespace

RunPlan LiteralTranslationPlan(const TranslatePairs& pairs) {
  // The translator keeps a reference to its pairs: both live with the plan.
  struct Translation {
    explicit Translation(const TranslatePairs& p) : pairs(p), translator(pairs) {}
    const TranslatePairs pairs;
    const LiteralTranslator translator;
  };
  auto translation = std::make_shared<Translation>(pairs);
  RunPlan plan;
  plan.window.top = plan.window.bottom = 10;
  plan.window.left = 28;
  plan.window.right = 54;
  plan.window.border = 2;
  plan.window.title = "TRANSLATING";
  plan.window.title_attr = WindowText;
  plan.window.labels = {{10, 28, "Bytes Converted:"}};
  const Counter converted = plan.window.AddCounter(10, 44);
  // Only the file's last block is shorter than a full one. The bytes are
  // made straight into the run's output.
  const BlockStep translate = [translation](std::string_view block, size_t& consumed,
                                            RunContext& run) {
    const LiteralTranslator& translator = translation->translator;
    char* room = run.out().Reserve(translator.OutputBound(block.size()));
    if (!room) return run.out().status();
    size_t made = 0;
    consumed = translator.Translate(block, block.size() < kBlockBytes, room, made);
    run.out().Commit(made);
    return FileStatus{};
  };
  // A block's step may leave bytes to the next block: the blocks are cut
  // as the list goes, in its order.
  plan.steps = BlockRun{.make_step = [translate](StepFor) { return translate; },
                        .block_bytes = kBlockBytes,
                        .sharing = BlockSharing::kInOrder,
                        .position = converted};
  return plan;
}

RunOutcome RunLiteralTranslation(const TranslatePairs& pairs) {
  return RunProcessingFrame(LiteralTranslationPlan(pairs));
}

}  // namespace tabrook
