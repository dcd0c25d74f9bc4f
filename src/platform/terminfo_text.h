#pragma once
// Terminal description strings that are written to the terminal directly,
// outside the screen library (the bytes that give the terminal back from a
// signal handler, for one). No terminal is touched here.

#include <string>
#include <string_view>

namespace tabrook {

// The string without the "$<5>", "$<2*/>" ... delay marks of the terminal
// database: the screen library turns them into pauses, a plain write would
// show them as text.
std::string WithoutDelays(std::string_view capability);

}  // namespace tabrook
