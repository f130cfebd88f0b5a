#pragma once
#include "platform/gl/linked.hpp"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace hh::gl {

// The light and air of the game's world: a clear day, the sun high behind
// the chase camera's left shoulder, and a haze in the colour of the sky low
// down, thick enough at the spawning line (z = 150, some 165 from the
// camera) that new rows come out of it rather than popping in.
struct WorldLook {
  glm::vec3 skyTop{0.30f, 0.55f, 0.90f};
  glm::vec3 skyHorizon{0.74f, 0.86f, 0.96f};  // the haze has this colour too
  glm::vec3 toSun = glm::normalize(glm::vec3{-0.35f, 0.8f, -0.45f});
  glm::vec3 sunColor{0.74f, 0.70f, 0.62f};
  glm::vec3 skyLight{0.58f, 0.62f, 0.70f};     // light from above...
  glm::vec3 groundLight{0.42f, 0.40f, 0.34f};  // ...and bounced up from the ground
  float hazeStart = 50.0f;
  float hazeFull = 190.0f;
  float shadowDarkness = 0.45f;
};

}  // namespace hh::gl
