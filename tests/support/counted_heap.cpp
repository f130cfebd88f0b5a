#include "support/counted_heap.hpp"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define HH_COUNTS_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HH_COUNTS_HEAP 0
#endif
#endif
#ifndef HH_COUNTS_HEAP
#define HH_COUNTS_HEAP 1
#endif

namespace {
thread_local int counters = 0;  // the CountedHeap alive on this thread
thread_local int taken = 0;
}  // namespace

#if HH_COUNTS_HEAP
// glibc's own, which these hand over to, so that every block still comes
// from and goes back to the one heap.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) {
  if (counters > 0) ++taken;
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  if (counters > 0) ++taken;
  return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
  if (counters > 0) ++taken;
  return __libc_realloc(block, size);
}
}
#endif

namespace hh::test {

CountedHeap::CountedHeap() : before_(::taken) { ++counters; }
CountedHeap::~CountedHeap() { --counters; }
int CountedHeap::taken() const { return ::taken - before_; }
bool CountedHeap::counts() { return HH_COUNTS_HEAP; }

}  // namespace hh::test
