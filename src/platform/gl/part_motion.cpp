/*
 * Builds a part's matrix from its motion settings and the time alone, keeping no state between
 * calls. Read from the point's side, the pivot goes to the origin, then come stretch, spin, the
 * way back and the hover.
 */
#include "platform/gl/part_motion.hpp"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace hh::gl {

namespace {

// A wave in [-1, 1] that does not repeat at a glance: two sines out of step.
float unevenWave(double t, float perSecond) {
  const double w = glm::two_pi<double>() * perSecond * t;
  return static_cast<float>(0.6 * std::sin(w) + 0.4 * std::sin(1.7 * w + 1.3));
}

}  // namespace

glm::mat4 partMotion(const PartMotion& m, double seconds) {
  const double t = seconds + m.phase;
  glm::mat4 result{1.0f};
  if (m.hoverHeight != 0.0f) {
    const double wave = std::sin(glm::two_pi<double>() * m.hoverPerSecond * t);
    result = glm::translate(result, {0.0f, m.hoverHeight * static_cast<float>(wave), 0.0f});
  }
  result = glm::translate(result, m.pivot);
  if (m.spinDegreesPerSecond != 0.0f) {
    // Wrapped while still a double, so the float keeps its precision however long the scene runs:
    // 90 a second at t = 5 gives 450, hence 90.
    const double degrees = std::fmod(static_cast<double>(m.spinDegreesPerSecond) * t, 360.0);
    result = glm::rotate(result, glm::radians(static_cast<float>(degrees)), {0.0f, 1.0f, 0.0f});
  }
  if (m.flicker != 0.0f) {
    const float stretch = m.flicker * unevenWave(t, m.flickerPerSecond);
    const glm::vec3 a = glm::normalize(m.flickerAxis);
    glm::mat4 s{1.0f};
    // Adds stretch times a's outer product, scaling along the axis only: for a = (0, 1, 0) and
    // 0.1, just s[1][1] changes, to 1.1.
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) s[c][r] += stretch * a[c] * a[r];
    result = result * s;
  }
  return glm::translate(result, -m.pivot);
}

}  // namespace hh::gl
