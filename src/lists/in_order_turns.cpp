#include "lists/in_order_turns.h"

#include <thread>

namespace tabrook {

namespace {

// How long a thread whose turn is next waits awake, in pauses of the
// processor (some tens of nanoseconds each).
constexpr int kAwakeSpins = 20000;

void RelaxProcessor() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

}  // namespace

InOrderTurns::InOrderTurns(size_t waiters) : waiters_(waiters) {}

bool InOrderTurns::Wait(size_t waiter, size_t turn, const std::function<bool()>& stopping) {
  for (int spins = 0;;) {
    const size_t now = turn_.load(std::memory_order_acquire);
    if (now == turn) return true;
    if (stopping()) return false;
    if (now + 1 == turn && spins < kAwakeSpins) {
      ++spins;
      RelaxProcessor();
      continue;
    }
    std::unique_lock lock(mutex_);
    Waiter& me = waiters_[waiter];
    me.waiting_for = turn;
    const size_t near = now + 1 == turn ? turn : turn - 1;
    me.wake.wait(lock, [&] { return turn_.load() >= near || stopping(); });
    me.waiting_for = kNone;
  }
}

void InOrderTurns::Pass(size_t turn) {
  // Woken once the lock is let go, so that the next turn need not wait
  // for the wake-ups.
  Waiter* wake[2] = {nullptr, nullptr};
  {
    std::lock_guard lock(mutex_);
    turn_.store(turn + 1, std::memory_order_release);
    for (Waiter& other : waiters_)
      if (other.waiting_for == turn + 1 || other.waiting_for == turn + 2)
        wake[other.waiting_for - turn - 1] = &other;
  }
  for (Waiter* other : wake)
    if (other) other->wake.notify_one();
}

void InOrderTurns::WakeAll() {
  // A thread between asking `stopping` and sleeping holds the lock: it is
  // asleep, and woken, once the lock is had here.
  { std::lock_guard lock(mutex_); }
  for (Waiter& waiter : waiters_) waiter.wake.notify_one();
}

}  // namespace tabrook
