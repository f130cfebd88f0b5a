#pragma once

namespace hh {

class GameManager;

namespace autopilot {

// The game's speed schedule run ahead, frame by frame, from where the run
// is now.
class SpeedAhead {
 public:
  SpeedAhead(const GameManager& gm, float frameTime);
  // Moves on one frame and gives that frame's speed.
  float next();

 private:
  float dt_;
  float speed_;
  float time_;
};

// Frames a manoeuvre of the game's takes, the one that starts it included,
// by the clock its routine runs on.
int manoeuvreFrames(float frameTime);

}  // namespace autopilot
}  // namespace hh
