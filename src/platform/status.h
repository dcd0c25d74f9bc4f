#pragma once
// How a failure comes back. Everything that can fail, short of the end of
// the program, gives a value the caller looks at; nothing else (no integer
// code, no bool beside an error parameter, no exception) carries a failure:
// - FileStatus (platform/file_system.h) for a file or system call: the
//   error number, the call and the file concerned;
// - Status for any other failure (a value that does not parse, a help
//   topic that cannot be stored, a print job refused): ok(), or the words
//   that say what is wrong.
// What a call gives besides comes back in its reference parameters. An
// answer is no failure and stays a bool, an optional or a flag: found or
// not, a menu left with Esc, and a screen step that has told the user of
// its own failure and gives back only whether it was done.

#include <string>
#include <utility>

namespace tabrook {

struct Status {
  bool failed = false;
  std::string why;  // empty when ok

  bool ok() const { return !failed; }
};

// A failure; `why` says what is wrong and is never empty.
inline Status Failure(std::string why) {
  return {true, std::move(why)};
}

}  // namespace tabrook
