#pragma once
// Giving the terminal back whatever way the program ends: a signal from
// outside (SIGINT, SIGTERM, SIGHUP: restore, then end as the signal would),
// a crash (restore, then let the signal take its course), or exit(). Also
// turns SIGWINCH into a readable pipe so that a wait in poll() sees it.

#include <termios.h>

#include <string>

namespace tabrook {

// Installs the handlers; call before the screen library starts, so that it
// keeps its own hands off these signals. Idempotent.
void InstallTerminalSignals();
// Puts every disposition back as it was before InstallTerminalSignals.
void RemoveTerminalSignals();

// What gives the terminal back: bytes to write and the modes to set. From
// now on any ending restores it.
void ArmTerminalRestore(const std::string& bytes, const termios& modes);
// The terminal was given back the normal way; nothing more to do.
void DisarmTerminalRestore();
// Restores the terminal now if it is still taken (safe in a signal handler).
void RestoreTerminalNow();
// Ends the program as SIGHUP does: the terminal given back, the work file
// of a run deleted, the parent told by the signal.
[[noreturn]] void EndAsHangUp();

// Read end of a pipe that becomes readable when the terminal was resized.
int ResizeSignalFd();
// Whether the terminal was resized since the last call; empties the pipe.
bool TakeResizeSignal();

}  // namespace tabrook
