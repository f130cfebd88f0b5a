#pragma once

namespace hh::test {

// Counts the heap allocations this thread makes while it lives (through a
// replaced operator new, in the test executables that link
// counted_allocations.cpp), to show that a steady frame allocates nothing.
class CountedAllocations {
 public:
  CountedAllocations();
  ~CountedAllocations();
  CountedAllocations(const CountedAllocations&) = delete;
  CountedAllocations& operator=(const CountedAllocations&) = delete;
  int made() const;

 private:
  int before_;
};

}  // namespace hh::test
