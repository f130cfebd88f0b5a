#include "platform/gl/visibility.hpp"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

namespace hh::gl {

Sphere sphereAround(const Mesh& mesh) {
  if (mesh.vertices.empty()) return {};
  glm::vec3 lo = mesh.vertices[0].position;
  glm::vec3 hi = lo;
  for (const Vertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return {(lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f};
}

Sphere sphereWithMotion(Sphere s, const PartMotion& m) {
  // In the order the motion applies them: the stretch from the pivot, the
  // turn about the vertical through it, the bob.
  if (m.flicker != 0.0f) {
    s.radius = (s.radius + glm::distance(s.center, m.pivot)) * (1.0f + std::abs(m.flicker));
    s.center = m.pivot;
  }
  if (m.spinDegreesPerSecond != 0.0f) {
    s.radius += glm::length(glm::vec2{s.center.x - m.pivot.x, s.center.z - m.pivot.z});
    s.center.x = m.pivot.x;
    s.center.z = m.pivot.z;
  }
  s.radius += std::abs(m.hoverHeight);
  return s;
}

Visibility::Visibility(const CameraView& camera, float hazeFull) : eye_(camera.position), hazeFull_(hazeFull) {
  // The planes of the frustum from the rows of the clip matrix, facing in.
  const glm::mat4& m = camera.viewProjection;
  const glm::vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
  const glm::vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
  const glm::vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
  const glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
  planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (glm::vec4& p : planes_) p /= glm::length(glm::vec3{p});
}

bool Visibility::sees(const Sphere& s) const {
  if (glm::distance(s.center, eye_) - s.radius > hazeFull_) return false;
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3{p}, s.center) + p.w < -s.radius) return false;
  return true;
}

}  // namespace hh::gl
