#include "platform/memory_figures.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>

namespace tabrook {

namespace {
// The address of a local variable at start-up marks the top of the stack.
const uintptr_t stack_top = [] {
  volatile char here = 0;
  return reinterpret_cast<uintptr_t>(&here);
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
