/*
 * Checks that terminfo delay marks are cut out of a capability string while text that only
 * resembles one passes through.
 */
#include "platform/terminfo_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabrook {
namespace {

TEST(TerminfoText, DelayMarksAreDroppedAndEverythingElseKept) {
  struct Case {
    std::string in, out;
  };
  // A mark needs a number and a closing bracket; a decimal part and the flags * and / are
  // accepted. In "$$<3>" only the second dollar sign belongs to the mark.
  const std::vector<Case> cases = {
      {"\x1b[m\x0f$<2>", "\x1b[m\x0f"},       // vt100's sgr0
      {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},  // vt100's clear
      {"$<5*/>\x1b[K$<1.5>x", "\x1b[Kx"},
      {"\x1b[?1049l", "\x1b[?1049l"},
      {"", ""},
      // Not delay marks: kept as they stand.
      {"$5", "$5"},
      {"$<>", "$<>"},
      {"$<.>", "$<.>"},
      {"$<12", "$<12"},
      {"$<1x>", "$<1x>"},
      {"$$<3>", "$"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutDelays(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tabrook
