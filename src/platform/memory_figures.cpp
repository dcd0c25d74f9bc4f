#include "platform/memory_figures.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>

namespace tabrook {

namespace {
// The frame of a function run at start-up marks the top of the stack: its
// address as a number, never a pointer to the frame once it is gone.
const uintptr_t stack_top = [] {
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}();
}  // namespace

MemoryFigures ReadMemoryFigures() {
  MemoryFigures f{};
  struct mallinfo2 before = mallinfo2();
  f.free_before_reclaim = (long long)before.fordblks;
  malloc_trim(0);
  struct mallinfo2 after = mallinfo2();
  f.free_after_reclaim = (long long)after.fordblks;
  f.largest_free_block = (long long)std::max(after.fordblks, after.fsmblks);

  struct rlimit limit {};
  volatile char here = 0;
  const long long used = (long long)(stack_top - reinterpret_cast<uintptr_t>(&here));
  if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    f.free_stack = (long long)limit.rlim_cur - used;
  else
    f.free_stack = 8LL * 1024 * 1024 - used;
  return f;
}

}  // namespace tabrook
