#pragma once
#include <glm/geometric.hpp>

#include "platform/world_look.hpp"

namespace hh {

// The game's world: a clear day, the sun high behind the chase camera's left
// shoulder, and a haze in the colour of the sky low down, thick enough at
// the spawn line (some 165 from the camera) that new rows come out of it
// rather than popping in.
inline WorldLook gameWorldLook() {
  WorldLook look;
  look.skyTop = {0.30f, 0.55f, 0.90f};
  look.skyHorizon = {0.74f, 0.86f, 0.96f};
  look.toSun = glm::normalize(glm::vec3{-0.35f, 0.8f, -0.45f});
  look.sunColor = {0.74f, 0.70f, 0.62f};
  look.skyLight = {0.58f, 0.62f, 0.70f};
  look.groundLight = {0.42f, 0.40f, 0.34f};
  look.hazeStart = 50.0f;
  look.hazeFull = 190.0f;
  look.shadowDarkness = 0.45f;
  return look;
}

}  // namespace hh
