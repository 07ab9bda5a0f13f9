// Counts at the C library's allocator, so that operator new and the C library's own buffers
// (a directory stream's, a stdio stream's) are both seen.
#include "bench/heap_counter.h"

#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t align, size_t size);
void __libc_free(void* p);
}

namespace {

bool counting = false;
bench::HeapCount count;

void counted(size_t size) {
  if (!counting) return;
  ++count.allocations;
  count.bytes += size;
}

}  // namespace

extern "C" {
void* malloc(size_t size) {
  counted(size);
  return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
  counted(n * size);
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) {
  counted(size);
  return __libc_realloc(p, size);
}
void* aligned_alloc(size_t align, size_t size) {
  counted(size);
  return __libc_memalign(align, size);
}
int posix_memalign(void** out, size_t align, size_t size) {
  counted(size);
  *out = __libc_memalign(align, size);
  return *out == nullptr ? 12 : 0;
}
void free(void* p) { __libc_free(p); }
}

namespace bench {

void start_heap_count() {
  count = {};
  counting = true;
}

HeapCount stop_heap_count() {
  counting = false;
  return count;
}

}  // namespace bench
