#pragma once
#include <array>
#include <glm/vec3.hpp>
#include <vector>

#include "settings/settings.hpp"

namespace hh::models {

// The colours the road's traffic and pickups are painted in, by palette.
struct ModelColours {
  std::vector<glm::vec3> trafficPaints;  // one a clone
  glm::vec3 coinRim, coinGold, coinFace;
  glm::vec3 canBody, canCross, canCap;
  std::array<glm::vec3, 3> diamondFacets;  // two that alternate, and the table
  glm::vec3 powerRed;                      // the magnet pickup, the rocket pickup's nose and fins
  // Markings that tell each pickup from the traffic without its colour: a
  // star struck on the coin's faces and a light cross on the fuel can.
  bool marked;
  glm::vec3 coinStar, canMark;
};

const ModelColours& coloursOf(Palette palette);

}  // namespace hh::models
