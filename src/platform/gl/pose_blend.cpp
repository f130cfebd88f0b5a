#include "platform/gl/pose_blend.hpp"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math.hpp"

namespace hh::gl {

namespace {

bool before(const ObjectId& a, const ObjectId& b) {
  return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

}  // namespace

Transform PoseBlend::pose(const Scene& scene, GameObject object, float fraction) {
  const Transform now{object.position(), object.rotation()};
  // Room for every object the scene could hold, twice over since a burst's
  // object is posed by its burst as well as by the world, so that a drawing
  // of more objects than the last never allocates while the scene does not.
  if (const std::size_t room = 2 * scene.objectRoom(); seen_.capacity() < room) {
    seen_.reserve(room);
    seenLastDraw_.reserve(room);
  }
  seen_.push_back(object.id());
  if (!std::binary_search(seenLastDraw_.begin(), seenLastDraw_.end(), object.id(), before)) return now;
  const Transform before = scene.previousPose(object.id());
  if (glm::distance(before.position, now.position) > kJump) return now;
  return {glm::mix(before.position, now.position, fraction), slerpRotation(before.rotation, now.rotation, fraction)};
}

void PoseBlend::finishDraw() {
  std::sort(seen_.begin(), seen_.end(), before);
  seen_.erase(std::unique(seen_.begin(), seen_.end()), seen_.end());
  std::swap(seen_, seenLastDraw_);
  seen_.clear();
}

}  // namespace hh::gl
