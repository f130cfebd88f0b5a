#pragma once
// Included first by every header here, so that a target that does not link this
// backend fails at the include: components reach physics through
// platform/physics.hpp.
#ifndef HH_BULLET_LINKED
#error "platform/bullet belongs to the hh_bullet backend; link hh_bullet to include it"
#endif
