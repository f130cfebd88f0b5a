/*
 * Swaps Bullet's process-wide allocation hooks; blocks already handed out are later freed through
 * the new release.
 */
#include "platform/bullet/bullet_allocations.hpp"

#include <LinearMath/btAlignedAllocator.h>

namespace hh {

void routeBulletAllocations(BulletAllocate allocate, BulletRelease release) {
  btAlignedAllocSetCustom(allocate, release);
}

}  // namespace hh
