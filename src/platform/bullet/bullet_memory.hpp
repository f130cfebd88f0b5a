#pragma once
#include "platform/bullet/linked.hpp"

#include <cstddef>

namespace hh {

// Bullet's recycled memory, also for our own objects around its bodies.
// Bullet has one allocator for the whole process: useRecycledMemoryForBullet
// hands it this memory, once, before Bullet allocates anything
// (BulletPhysics calls it first thing). Any thread.
void useRecycledMemoryForBullet();
void* recycledAllocate(std::size_t bytes);
void recycledFree(void* block);

// A standard allocator over the same memory, for the maps of bodies.
template <class T>
struct RecycledAllocator {
  using value_type = T;
  RecycledAllocator() = default;
  template <class U>
  RecycledAllocator(const RecycledAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(recycledAllocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t) { recycledFree(p); }
  template <class U>
  friend bool operator==(const RecycledAllocator&, const RecycledAllocator<U>&) {
    return true;
  }
};

}  // namespace hh
