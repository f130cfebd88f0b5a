#pragma once
#include <array>
#include <vector>

namespace hh {

// The road's lanes. Lane numbers 1, 2, 3 are the left, centre and right
// lanes; the car's lane (`carLaneState`) is -1, 0, 1 for the same ones.
inline constexpr float kLaneWidth = 4.5f;

// The x of a lane number; any number but 1 and 3 is the centre.
constexpr float laneX(int laneNumber) {
  return laneNumber == 1 ? -kLaneWidth : laneNumber == 3 ? kLaneWidth : 0.0f;
}

// The x of the car's lane, -1, 0 or 1.
constexpr float carLaneX(int carLaneState) { return laneX(carLaneState + 2); }

// The lanes a lane pattern (0 to 7) names, left to right.
inline const std::vector<int>& lanesOf(int pattern) {
  static const std::array<std::vector<int>, 8> lanes{{
      {}, {1}, {2}, {3}, {1, 2}, {1, 3}, {2, 3}, {1, 2, 3}}};
  return lanes[pattern < 0 || pattern > 7 ? 0 : pattern];
}

// The road and the ground are each two pieces laid end to end, spaced by
// these lengths, so that pieces of these lengths join without a gap.
inline constexpr float kRoadPieceLength = 131.0f;
inline constexpr float kGroundPieceLength = 500.0f;

// Traffic rows and pickups come onto the road at this z, and an object at or
// behind the passing line has gone by the car.
inline constexpr float kSpawnZ = 150.0f;
inline constexpr float kPassingLine = -30.0f;
// A new row is spawned once the newest one is nearer than this, while fewer
// than kMostRows are on the road.
inline constexpr float kNextRowBelow = 100.0f;
inline constexpr std::size_t kMostRows = 5;

// The height a jump lifts the car by, the rocket holds it at, and raised
// pickups float at over traffic: one number, so that a jump takes them.
inline constexpr float kRaisedHeight = 7.0f;

}  // namespace hh
