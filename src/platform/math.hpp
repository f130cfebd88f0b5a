#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace hh {

// Spherical interpolation of two vectors seen from the world origin, t clamped
// to [0, 1]: the length goes linearly from |a| to |b| while the direction turns
// from a's towards b's, in their plane, by t times the angle between them.
// Vectors that point the same way interpolate linearly, and so do moves to or
// from a vector less than a tenth as long as the move, whose direction is noise.
glm::vec3 slerpVector(glm::vec3 a, glm::vec3 b, float t);

// Spherical linear interpolation of two unit rotations, t clamped to [0, 1].
glm::quat slerpRotation(glm::quat a, glm::quat b, float t);

// Moves from towards to by at most step; lands exactly on to when it is nearer.
glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float step);

// The rotation that turns z degrees about z, then x about x, then y about y.
glm::quat eulerDegrees(float x, float y, float z);

}  // namespace hh
