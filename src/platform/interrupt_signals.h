#pragma once
// Interrupts of a program without a full screen (SIGINT, SIGTERM, SIGHUP):
// caught and only noted, so that a run looks at the note where it looks for Esc
// and stops the way Esc stops it, leaving the list as it was.

namespace tabrook {

// Installs the handlers (system calls interrupted by them are restarted).
void CatchInterrupts();
// Puts the dispositions back as they were before CatchInterrupts.
void ReleaseInterrupts();
// The first signal caught since CatchInterrupts, or 0.
int InterruptSignal();
// Notes a signal as if it had been caught (tests).
void NoteInterrupt(int signal);

}  // namespace tabrook
