#pragma once
// Counts the heap allocations of the whole process while counting is on.
#include <cstddef>

namespace bench {

struct HeapCount {
  size_t allocations = 0;
  size_t bytes = 0;
};

void start_heap_count();
HeapCount stop_heap_count();

}  // namespace bench
