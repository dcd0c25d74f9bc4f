#pragma once
// What a fuzz target checks besides "no crash": a property of the code under
// test that must hold for every input. The fuzzing entry stops the fuzzer on
// a broken property (so the input is kept as a crash); the replay in the unit
// tests turns it into a test failure.

namespace tabrook::fuzz {

[[noreturn]] void CheckFailed(const char* condition, const char* file, int line);

}  // namespace tabrook::fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? void(0) : ::tabrook::fuzz::CheckFailed(#condition, __FILE__, __LINE__))
