/*
 * Foresees the run's speed one frame at a time from its current speed and time, and converts a
 * manoeuvre's duration into frames.
 */
#include "app/autopilot_schedule.hpp"

#include "run/game_manager.hpp"
#include "run/speed_schedule.hpp"

namespace hh::autopilot {

SpeedAhead::SpeedAhead(const GameManager& gm, float frameTime)
    : dt_(frameTime), speed_(gm.currentSpeed()), time_(gm.speedTime()) {}

float SpeedAhead::next() {
  stepSpeed(speed_, time_, dt_);
  return speed_;
}

int manoeuvreFrames(float frameTime) {
  int steps = 0;
  // A partly used last frame counts whole: 0.25 s in steps of 0.1 s gives 3. The frame time must
  // be above zero for the loop to end.
  for (float elapsed = 0.0f; elapsed < kManoeuvreTime; elapsed += frameTime) ++steps;
  return steps > 0 ? steps : 1;
}

}  // namespace hh::autopilot
