#include "platform/signal_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace tabrook {

namespace {

// Fixed places, so that a handler touches no allocated memory. A run has one
// work file; a few more places allow for nested runs.
constexpr int kPlaces = 4;
constexpr size_t kPathBytes = 4096;
char paths[kPlaces][kPathBytes];
volatile sig_atomic_t used[kPlaces];

}  // namespace

int RemoveOnSignal(const std::string& path) {
  if (path.empty() || path.size() >= kPathBytes) return -1;
  for (int i = 0; i < kPlaces; ++i) {
    if (used[i]) continue;
    std::memcpy(paths[i], path.c_str(), path.size() + 1);
    used[i] = 1;  // only once the name is complete
    return i;
  }
  return -1;
}

void ForgetOnSignal(int ticket) {
  if (ticket >= 0 && ticket < kPlaces) used[ticket] = 0;
}

void RemoveNotedFilesNow() {
  for (int i = 0; i < kPlaces; ++i) {
    if (!used[i]) continue;
    used[i] = 0;
    unlink(paths[i]);
  }
}

}  // namespace tabrook
