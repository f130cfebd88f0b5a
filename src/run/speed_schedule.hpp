#pragma once

namespace hh {

// The run's speed: from the start speed, a step more every 10 s up to the
// top speed, held there 22 s, then back to 16.
inline constexpr float kStartSpeed = 10.0f;
inline constexpr float kTopSpeed = 22.0f;

// Each second, per unit of speed: the score grows by kPointsPerSpeed and
// the road scrolls as far, while traffic and pickups come on kTravelPerSpeed.
inline constexpr float kPointsPerSpeed = 10.0f;
inline constexpr float kTravelPerSpeed = 4.0f;

// `time` counts the seconds since the last change.
constexpr void stepSpeed(float& speed, float& time, float frameTime) {
  time += frameTime;
  if (time >= 10.0f && speed < kTopSpeed) {
    speed += 2.0f;
    time = 0.0f;
  } else if (time > 22.0f && speed >= kTopSpeed) {
    speed = 16.0f;
    time = 0.0f;
  }
}

}  // namespace hh
