#pragma once
// The early endings of the program (a missing menu key, a stack overflow or
// underflow). They unwind to the program entry, which restores the terminal,
// writes the message as plain console output and ends.

#include <stdexcept>
#include <string>

namespace tabrook {

class ProgramEnd : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void EndProgram(const std::string& message) {
  throw ProgramEnd(message);
}

}  // namespace tabrook
