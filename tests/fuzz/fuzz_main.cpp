// The entry of one fuzzing binary; TABROOK_FUZZ_TARGET names its target.

#include <cstdio>
#include <cstdlib>

#include "fuzz_check.h"
#include "fuzz_targets.h"

namespace tabrook::fuzz {

[[noreturn]] void CheckFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
  std::abort();  // libFuzzer keeps the input as a crash
}

}  // namespace tabrook::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return tabrook::fuzz::TABROOK_FUZZ_TARGET(data, size);
}
