#pragma once
// Turns taken in order by threads that each hold a numbered piece of work
// (a range of a list) whose last step must go in the pieces' order: a
// thread waits for its piece's turn, does that step and passes the turn on.
// The thread whose turn is next waits awake, as its turn comes within a
// fraction of a millisecond and waking a sleeping thread for every piece
// would leave the ordered step idle as long; the others sleep until the
// turn before theirs comes. Passing a turn wakes only those two.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace tabrook {

class InOrderTurns {
 public:
  // Up to `waiters` threads wait at once, each by a number of its own below it.
  explicit InOrderTurns(size_t waiters);

  // Waits until `turn` comes (true) or `stopping` gives true (false).
  // Whoever makes `stopping` true calls WakeAll after.
  bool Wait(size_t waiter, size_t turn, const std::function<bool()>& stopping);
  // The turn after `turn` comes.
  void Pass(size_t turn);
  // Every waiting thread asks its `stopping` again.
  void WakeAll();

 private:
  static constexpr size_t kNone = SIZE_MAX;
  struct Waiter {
    size_t waiting_for = kNone;
    std::condition_variable wake;
  };

  std::mutex mutex_;
  std::vector<Waiter> waiters_;
  std::atomic<size_t> turn_{0};
};

}  // namespace tabrook
