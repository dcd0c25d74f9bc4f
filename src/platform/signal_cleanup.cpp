#include "platform/signal_cleanup.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace tabrook {

namespace {

// Fixed places, so that a handler touches no allocated memory. A run has one
// work file; a few more places allow for nested runs.
constexpr int kPlaces = 4;
constexpr size_t kPathBytes = 4096;
char paths[kPlaces][kPathBytes];
uint64_t devices[kPlaces];
uint64_t inodes[kPlaces];
volatile sig_atomic_t used[kPlaces];

}  // namespace

Status RemoveOnSignal(const std::string& path, uint64_t device, uint64_t inode, int& ticket) {
  ticket = -1;
  if (path.empty() || path.size() >= kPathBytes)
    return Failure("no name of up to " + std::to_string(kPathBytes - 1) + " bytes to remove");
  for (int i = 0; i < kPlaces; ++i) {
    if (used[i]) continue;
    std::memcpy(paths[i], path.c_str(), path.size() + 1);
    devices[i] = device;
    inodes[i] = inode;
    used[i] = 1;  // only once the name is complete
    ticket = i;
    return {};
  }
  return Failure("every place for a file to remove is taken");
}

void ForgetOnSignal(int ticket) {
  if (ticket >= 0 && ticket < kPlaces) used[ticket] = 0;
}

void RemoveNotedFilesNow() {
  for (int i = 0; i < kPlaces; ++i) {
    if (!used[i]) continue;
    used[i] = 0;
    struct stat st;  // lstat is safe in a signal handler
    if (lstat(paths[i], &st) != 0) continue;
    if (uint64_t(st.st_dev) != devices[i] || uint64_t(st.st_ino) != inodes[i]) continue;
    unlink(paths[i]);
  }
}

}  // namespace tabrook
