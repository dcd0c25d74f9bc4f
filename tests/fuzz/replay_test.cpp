// Replays every committed fuzzing input, the seed corpus and the inputs that
// once broke a target, through the targets in the ordinary test build.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "fuzz_check.h"
#include "fuzz_targets.h"

namespace tabrook::fuzz {

namespace {

// A type of its own, so that the catch below takes broken properties only; any other exception
// leaves the loop and ends the test.
struct PropertyBroken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Throws where the fuzzing binary aborts, so a broken property leaves the target at once and the
// remaining inputs are still replayed.
[[noreturn]] void CheckFailed(const char* condition, const char* file, int line) {
  throw PropertyBroken(std::string(file) + ":" + std::to_string(line) + ": " + condition);
}

namespace {

TEST(FuzzReplayTest, EveryCommittedInputKeepsEveryProperty) {
  const std::filesystem::path root = TABROOK_FUZZ_INPUTS;
  size_t replayed = 0;
  for (const FuzzTarget& target : FuzzTargets()) {
    for (const char* kind : {"corpus", "regressions"}) {
      const std::filesystem::path dir = root / kind / target.name;
      if (!std::filesystem::is_directory(dir)) continue;
      for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().string());
        const std::string bytes = ReadAll(entry.path());
        try {
          target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        } catch (const PropertyBroken& broken) {
          ADD_FAILURE() << target.name << ": " << broken.what();
        }
        ++replayed;
      }
    }
    // A missing regressions directory is simply skipped above, but a corpus directory is required,
    // so a target added to the table without one fails here.
    EXPECT_TRUE(std::filesystem::is_directory(root / "corpus" / target.name)) << target.name;
  }
  // Directories that exist but hold no entries would otherwise let the test pass with nothing
  // replayed.
  EXPECT_GT(replayed, 0u);
}

}  // namespace
}  // namespace tabrook::fuzz
