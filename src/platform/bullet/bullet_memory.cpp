#include "platform/bullet/bullet_memory.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include <mutex>

#include "platform/recycled_memory.hpp"

namespace hh {

namespace {

// Never destroyed: Bullet's objects may be freed as the process ends.
RecycledMemory& memory() {
  static RecycledMemory* const m = new RecycledMemory;
  return *m;
}

}  // namespace

void* recycledAllocate(std::size_t bytes) { return memory().allocate(bytes); }

void recycledFree(void* block) { memory().free(block); }

void useRecycledMemoryForBullet() {
  static std::once_flag once;
  std::call_once(once, [] { btAlignedAllocSetCustom(recycledAllocate, recycledFree); });
}

}  // namespace hh
