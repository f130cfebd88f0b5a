#pragma once
#include "autopilot/game_view.hpp"

namespace hh::autopilot {

// The tank against the fuel schedule. Cans come at score marks that grow
// further apart; a mark reached while the rocket flies brings no can, while
// the rocket leaves the tank full when it ends.
class FuelOutlook {
 public:
  explicit FuelOutlook(const GameView& game);

  // Frames until the tank runs dry (none while the rocket flies).
  int framesLeft() const { return framesLeft_; }
  // Whether, with some fuel to spare, the run runs dry before the next can
  // reaches the car, unless it takes one now in sight.
  bool canNeeded() const { return canNeeded_; }
  // Points of fuel left over when the next can reaches the car (below zero:
  // the tank runs dry first), going on as now or taking a rocket that
  // passes in `frames` frames.
  int slack() const { return slack_; }
  int slackAfterRocket(int frames) const;

 private:
  // The score `frames` frames from now, the speed schedule run ahead.
  int scoreIn(int frames) const;
  // Points, from the mark, until a can spawned at a mark reaches the car.
  int canRidePoints() const;
  int tankPoints(int gas) const;

  const GameView& game_;
  int framesLeft_ = 0;
  int slack_ = 0;
  bool canNeeded_ = false;
};

}  // namespace hh::autopilot
