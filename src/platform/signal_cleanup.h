#pragma once
// Files that must not outlive the program when a signal ends it (a crash, or
// SIGINT, SIGTERM, SIGHUP from outside): the work file of a run in progress.
// The list itself is never among them, so removing them loses nothing. A
// file is removed only while its name still stands for the file that was
// noted (same device and inode), so a file that another program put under
// that name meanwhile stays.

#include <cstdint>
#include <string>

#include "platform/status.h"

namespace tabrook {

// Notes the file for removal; `ticket` gets the ticket for ForgetOnSignal.
// Fails, with the ticket -1, when the name is too long or every place is
// taken: the file then stays, as after a power cut, and the next run
// replaces it.
Status RemoveOnSignal(const std::string& path, uint64_t device, uint64_t inode, int& ticket);
// The file has gone its normal way (renamed or deleted); -1 is ignored.
void ForgetOnSignal(int ticket);
// Removes every file noted now; safe in a signal handler.
void RemoveNotedFilesNow();

}  // namespace tabrook
