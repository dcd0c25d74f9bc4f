#pragma once
// The process's own memory measures, shown on the system status screen.

namespace tabrook {

struct MemoryFigures {
  long long free_after_reclaim;   // free heap space once unused pages are given back
  long long largest_free_block;   // the largest block that can be had at once
  long long free_stack;           // stack space still free
  long long free_before_reclaim;  // free heap space as it stands
};

MemoryFigures ReadMemoryFigures();

}  // namespace tabrook
