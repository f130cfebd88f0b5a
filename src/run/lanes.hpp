#pragma once
#include <array>
#include <vector>

namespace hh {

// Lane numbers 1, 2, 3 are the left, centre and right lanes.
constexpr float kLaneWidth = 4.5f;

// The x of a lane number; any number but 1 and 3 is the centre.
constexpr float laneX(int laneNumber) {
  return laneNumber == 1 ? -kLaneWidth : laneNumber == 3 ? kLaneWidth : 0.0f;
}

// The lanes a lane pattern (0 to 7) names, left to right.
inline const std::vector<int>& lanesOf(int pattern) {
  static const std::array<std::vector<int>, 8> lanes{{
      {}, {1}, {2}, {3}, {1, 2}, {1, 3}, {2, 3}, {1, 2, 3}}};
  return lanes[pattern < 0 || pattern > 7 ? 0 : pattern];
}

}  // namespace hh
