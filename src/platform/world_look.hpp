#pragma once
#include <glm/vec3.hpp>

namespace hh {

// The light and air a scene is drawn in: sky colours, one sun, light from
// the sky above and the ground below, and a haze in the sky's horizon colour
// from hazeStart to hazeFull, beyond which nothing is drawn. The defaults are
// a plain grey day with no haze worth the name; the game sets its own.
struct WorldLook {
  glm::vec3 skyTop{0.6f};
  glm::vec3 skyHorizon{0.8f};
  glm::vec3 toSun{0.0f, 1.0f, 0.0f};
  glm::vec3 sunColor{0.6f};
  glm::vec3 skyLight{0.5f};
  glm::vec3 groundLight{0.3f};
  float hazeStart = 500.0f;
  float hazeFull = 1000.0f;
  float shadowDarkness = 0.45f;
};

}  // namespace hh
