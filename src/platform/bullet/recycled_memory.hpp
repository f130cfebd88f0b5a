#pragma once
#include "platform/bullet/linked.hpp"

#include <cstddef>

namespace hh {

// Memory for Bullet, and for our own objects around its bodies, that is kept
// when freed and handed out again for a block of the same size class. A row
// of traffic coming onto the road and leaving it builds and frees the same
// bodies, shapes, broadphase proxies and tree nodes each time; with this,
// once the road has been at its fullest, they allocate nothing. Fresh
// blocks come from operator new; kept ones are never given back.
//
// Bullet has one allocator for the whole process: useRecycledMemoryForBullet
// hands it ours, once, before Bullet allocates anything (BulletPhysics calls
// it first thing). Any thread.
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
