#include "platform/math.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace hh {

glm::vec3 slerpVector(glm::vec3 a, glm::vec3 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float la = glm::length(a);
  const float lb = glm::length(b);
  constexpr float kTiny = 1e-6f;
  // A vector far shorter than the move has no direction worth turning from:
  // physics leaves a car resting at the origin a hair off it, and turning
  // from that hair would swing the car through the road or across a lane.
  constexpr float kNoDirection = 0.1f;
  if (std::min(la, lb) < std::max(kTiny, kNoDirection * glm::length(b - a))) return a + (b - a) * t;
  const glm::vec3 da = a / la;
  const glm::vec3 db = b / lb;
  const float angle = std::acos(std::clamp(glm::dot(da, db), -1.0f, 1.0f));
  if (angle < kTiny) return a + (b - a) * t;
  glm::vec3 axis = glm::cross(da, db);
  if (glm::length(axis) < kTiny) {
    // Opposite directions: any plane holding both will do; take one through y
    // unless the vectors lie along it.
    axis = glm::cross(da, std::abs(da.y) < 0.9f ? glm::vec3{0, 1, 0} : glm::vec3{1, 0, 0});
  }
  const glm::quat turn = glm::angleAxis(angle * t, glm::normalize(axis));
  return (turn * da) * (la + (lb - la) * t);
}

glm::quat slerpRotation(glm::quat a, glm::quat b, float t) {
  return glm::normalize(glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)));
}

glm::vec3 moveTowards(glm::vec3 from, glm::vec3 to, float step) {
  const glm::vec3 d = to - from;
  const float dist = glm::length(d);
  if (dist <= step || dist == 0.0f) return to;
  return from + d / dist * step;
}

glm::quat eulerDegrees(float x, float y, float z) {
  const glm::quat qx = glm::angleAxis(glm::radians(x), glm::vec3{1, 0, 0});
  const glm::quat qy = glm::angleAxis(glm::radians(y), glm::vec3{0, 1, 0});
  const glm::quat qz = glm::angleAxis(glm::radians(z), glm::vec3{0, 0, 1});
  return qy * qx * qz;
}

}  // namespace hh
