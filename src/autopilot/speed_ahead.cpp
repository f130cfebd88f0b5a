/*
 * Runs the speed schedule forward on its own copies of the run's speed and clock, so looking ahead
 * leaves the game unchanged.
 */
#include "autopilot/speed_ahead.hpp"

#include "platform/routine.hpp"
#include "run/game_manager.hpp"
#include "run/car_tuning.hpp"
#include "run/speed_schedule.hpp"

namespace hh::autopilot {

SpeedAhead::SpeedAhead(const GameManager& gm, float frameTime)
    : dt_(frameTime), speed_(gm.currentSpeed()), time_(gm.speedTime()) {}

float SpeedAhead::next() {
  // Steps first, so the first call gives the coming frame's speed.
  stepSpeed(speed_, time_, dt_);
  return speed_;
}

int manoeuvreFrames(float frameTime) { return RoutineClock::frames(kManoeuvreTime, frameTime); }

}  // namespace hh::autopilot
