#pragma once

namespace hh::test {

// Counts the blocks this thread takes from the C heap while it lives
// (malloc, calloc and realloc, through replaced ones, in the
// test executables that link counted_heap.cpp): what a C library such as
// SQLite allocates, which a count of operator new never sees. Counts
// nothing in a build whose sanitizer owns the heap.
class CountedHeap {
 public:
  CountedHeap();
  ~CountedHeap();
  CountedHeap(const CountedHeap&) = delete;
  CountedHeap& operator=(const CountedHeap&) = delete;
  int taken() const;
  // False where the heap cannot be counted (under AddressSanitizer).
  static bool counts();

 private:
  int before_;
};

}  // namespace hh::test
