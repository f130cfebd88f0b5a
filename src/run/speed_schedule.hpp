#pragma once

namespace hh {

// The run's speed over time: two more every 10 s up to 22, held there 22 s,
// then back to 16. `time` counts the seconds since the last change.
constexpr void stepSpeed(float& speed, float& time, float frameTime) {
  time += frameTime;
  if (time >= 10.0f && speed < 22.0f) {
    speed += 2.0f;
    time = 0.0f;
  } else if (time > 22.0f && speed >= 22.0f) {
    speed = 16.0f;
    time = 0.0f;
  }
}

}  // namespace hh
