#pragma once
#include "platform/bullet/linked.hpp"

#include <cstddef>

namespace hh {

// Bullet allocates through a hook of its own, which a replaced global
// operator new never sees: this sends every allocation it makes from now on
// through these two, for a counter of allocations.
using BulletAllocate = void* (*)(std::size_t size);
using BulletRelease = void (*)(void* memory);
void routeBulletAllocations(BulletAllocate allocate, BulletRelease release);

}  // namespace hh
