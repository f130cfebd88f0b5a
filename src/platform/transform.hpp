/*
 * Chains poses of position and rotation, without scale: one function carries a local pose out
 * through its parent, the other takes it back.
 */
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace hh {

struct Transform {
  glm::vec3 position{0.0f};
  // The scalar part comes first, so this is no rotation.
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

inline Transform compose(const Transform& parent, const Transform& local) {
  return {parent.position + parent.rotation * local.position, parent.rotation * local.rotation};
}

inline Transform relativeTo(const Transform& parent, const Transform& world) {
  const glm::quat inv = glm::inverse(parent.rotation);
  return {inv * (world.position - parent.position), inv * world.rotation};
}

}  // namespace hh
