#pragma once
// What a program without a full screen needs to know of its standard
// streams: whether standard error is a terminal, and how wide it is.

namespace tabrook {

bool StandardErrorIsTerminal();
// The columns of the terminal on standard error; 80 when it tells none.
int StandardErrorColumns();

// The device that takes any bytes and keeps none.
inline constexpr const char* kNullDevice = "/dev/null";

}  // namespace tabrook
