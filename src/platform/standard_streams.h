#pragma once
// What a program without a full screen needs to know of its standard
// streams: whether standard error is a terminal, and how wide it is.

#include <string_view>

namespace tabrook {

// Opens the null device on any of descriptors 0-2 that is closed, so that no
// file the program opens later takes the place of a standard stream (and
// gets its messages written into it). The first thing either program does.
void OpenClosedStandardStreams();
// Whether descriptor `fd` (0-2) was closed when OpenClosedStandardStreams
// ran: its stream is then the null device, which keeps nothing and gives
// nothing.
bool StandardStreamWasClosed(int fd);

// A write to a pipe whose reader went away fails (EPIPE) instead of ending
// the program with SIGPIPE, so that a run can stop cleanly.
void IgnoreBrokenPipes();

// Writes the text to standard error; once a write fails (a reader that went
// away, a closed stream), nothing more is tried and false comes back.
bool WriteStandardError(std::string_view text);

bool StandardErrorIsTerminal();
// The columns of the terminal on standard error; 80 when it tells none.
int StandardErrorColumns();

// The device that takes any bytes and keeps none.
inline constexpr const char* kNullDevice = "/dev/null";

}  // namespace tabrook
