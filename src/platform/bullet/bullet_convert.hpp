/*
 * Converts vectors and poses between glm and Bullet.
 */
#pragma once
#include "platform/bullet/linked.hpp"

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/transform.hpp"

namespace hh {

inline btVector3 toBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

inline btTransform toBullet(const Transform& t) {
  // Bullet takes w last, glm first: no rotation is (0, 0, 0, 1) here.
  return btTransform(btQuaternion(t.rotation.x, t.rotation.y, t.rotation.z, t.rotation.w),
                     toBullet(t.position));
}

inline Transform toGlm(const btTransform& t) {
  // Bullet stores the rotation as a matrix, so this quaternion may come back negated, which is the
  // same rotation.
  const btQuaternion q = t.getRotation();
  return {toGlm(t.getOrigin()), glm::quat(q.w(), q.x(), q.y(), q.z())};
}

}  // namespace hh
