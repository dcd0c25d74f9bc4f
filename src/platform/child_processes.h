#pragma once
// Runs of the program in processes of their own, for lists done side by
// side: each child starts as a copy of the program at the call and ends
// with the status its body gives.

#include <functional>

namespace tabrook {

// Starts a child that runs `body` and exits with its result; the child's
// own standard streams are the program's. Gives the child's process id, or
// -1 when no process can be had.
int StartChild(const std::function<int()>& body);

// Waits up to `milliseconds` for any child to end: its id and exit status
// (128 + the signal that killed it), or 0 when none ended in time, -1 when
// there is no child.
int WaitForChild(int milliseconds, int& status);

// Sends the signal to the child.
void SignalChild(int pid, int signal);

}  // namespace tabrook
