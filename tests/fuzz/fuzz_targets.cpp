/*
 * Returns a view of one constant table pairing names with functions; the table is static, so the
 * span stays valid after the call.
 */
#include "fuzz_targets.h"

namespace tabrook::fuzz {

std::span<const FuzzTarget> FuzzTargets() {
  static constexpr FuzzTarget kTargets[] = {
      {"record_reader", FuzzRecordReader},
      {"delimited", FuzzDelimited},
      {"byte_values", FuzzByteValues},
      {"replace_in_field", FuzzReplaceInField},
      {"phone", FuzzPhone},
      {"divide", FuzzDivide},
      {"settings", FuzzSettings},
      {"items", FuzzItems},
      {"help_file", FuzzHelpFile},
  };
  return kTargets;
}

}  // namespace tabrook::fuzz
