#include "platform/gl/pose_blend.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math.hpp"

namespace hh::gl {

Transform PoseBlend::pose(const Scene& scene, GameObject object, float fraction) {
  const Transform now{object.position(), object.rotation()};
  seen_.insert(object.id());
  if (!seenLastDraw_.contains(object.id())) return now;
  const Transform before = scene.previousPose(object.id());
  if (glm::distance(before.position, now.position) > kJump) return now;
  return {glm::mix(before.position, now.position, fraction), slerpRotation(before.rotation, now.rotation, fraction)};
}

void PoseBlend::finishDraw() {
  std::swap(seen_, seenLastDraw_);
  seen_.clear();
}

}  // namespace hh::gl
