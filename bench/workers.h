#pragma once
// The worker count of the benchmark's own parallel programs, as the runs
// count theirs: one for every processor the process may run on, up to 16.

#include <sched.h>

#include <algorithm>

namespace bench {

inline int Workers() {
  cpu_set_t set;
  int processors = 1;
  if (sched_getaffinity(0, sizeof set, &set) == 0) processors = CPU_COUNT(&set);
  return std::clamp(processors, 1, 16);
}

}  // namespace bench
