#include "platform/interrupt_signals.h"

#include <signal.h>

namespace tabrook {

namespace {

volatile sig_atomic_t caught = 0;
// A hangup ends a run on a server the same way; a signal that the program
// was started to ignore (nohup, a background job) stays ignored.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCount = sizeof kSignals / sizeof kSignals[0];
struct sigaction previous[kCount];
bool replaced[kCount];
bool installed = false;

void OnInterrupt(int sig) {
  if (caught == 0) caught = sig;
}

}  // namespace

void CatchInterrupts() {
  if (installed) return;
  caught = 0;
  for (int i = 0; i < kCount; ++i) {
    replaced[i] = false;
    if (sigaction(kSignals[i], nullptr, &previous[i]) != 0) continue;
    if (previous[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    replaced[i] = sigaction(kSignals[i], &action, nullptr) == 0;
  }
  installed = true;
}

void ReleaseInterrupts() {
  if (!installed) return;
  for (int i = 0; i < kCount; ++i)
    if (replaced[i]) sigaction(kSignals[i], &previous[i], nullptr);
  installed = false;
}

int InterruptSignal() {
  return caught;
}

void NoteInterrupt(int signal) {
  caught = signal;
}

}  // namespace tabrook
