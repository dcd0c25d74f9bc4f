#pragma once
// Runs of the program in processes of their own, for lists done side by
// side: each child starts as a copy of the program at the call and ends
// with the status its body gives.

#include <functional>

#include "platform/status.h"

namespace tabrook {

// Starts a child that runs `body` and exits with its result; the child's
// own standard streams are the program's. `pid` gets the child's process
// id; fails when no process can be had.
Status StartChild(const std::function<int()>& body, int& pid);

// Waits up to `milliseconds` for any child to end: `pid` gets its id and
// `status` its exit status (128 + the signal that killed it), or `pid` 0
// when none ended in time. Fails when there is no child to wait for.
Status WaitForChild(int milliseconds, int& pid, int& status);

// Sends the signal to the child.
void SignalChild(int pid, int signal);

}  // namespace tabrook
