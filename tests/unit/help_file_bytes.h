#pragma once
// The bytes of a help file of given topics, for tests that need one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/help_file.h"

namespace tabrook {

inline std::string HelpFileOf(const std::vector<HelpTopic>& topics) {
  std::string file;
  const Status st = EncodeHelpFile(topics, file);
  EXPECT_TRUE(st.ok()) << st.why;
  return file;
}

}  // namespace tabrook
