#include "support/counted_allocations.hpp"

#include <cstdlib>
#include <new>

namespace {
thread_local int counters = 0;  // the CountedAllocations alive on this thread
thread_local int allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counters > 0) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Every form that pairs with the plain delete, so that none of them mixes
// with another allocator's (the sanitizer's) frees.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counters > 0) ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace hh::test {

CountedAllocations::CountedAllocations() : before_(allocations) { ++counters; }
CountedAllocations::~CountedAllocations() { --counters; }
int CountedAllocations::made() const { return allocations - before_; }

}  // namespace hh::test
