// The tabrook-run executable: one operation on one list, no full screen.

#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "platform/standard_streams.h"
#include "platform/text_locale.h"

int main(int argc, char** argv) {
  tabrook::OpenClosedStandardStreams();
  tabrook::TakeEnvironmentCharacterSet();  // a UTF-8 list's widths cut before characters
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tabrook::BatchMain(args);
}
