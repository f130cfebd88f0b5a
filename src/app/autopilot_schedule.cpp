#include "app/autopilot_schedule.hpp"

#include "run/game_manager.hpp"

namespace hh::autopilot {

namespace {
constexpr float kStepEvery = 10.0f;
constexpr float kTopHeld = 22.0f;
constexpr float kTopSpeed = 22.0f;
constexpr float kSpeedStep = 2.0f;
constexpr float kBackTo = 16.0f;
constexpr float kManoeuvreTime = 0.2f;
}  // namespace

SpeedAhead::SpeedAhead(const GameManager& gm, float frameTime)
    : dt_(frameTime), speed_(gm.currentSpeed()), time_(gm.speedTime()) {}

float SpeedAhead::next() {
  time_ += dt_;
  if (time_ >= kStepEvery && speed_ < kTopSpeed) {
    speed_ += kSpeedStep;
    time_ = 0.0f;
  } else if (time_ > kTopHeld && speed_ >= kTopSpeed) {
    speed_ = kBackTo;
    time_ = 0.0f;
  }
  return speed_;
}

int manoeuvreFrames(float frameTime) {
  int steps = 0;
  for (float elapsed = 0.0f; elapsed < kManoeuvreTime; elapsed += frameTime) ++steps;
  return steps > 0 ? steps : 1;
}

}  // namespace hh::autopilot
