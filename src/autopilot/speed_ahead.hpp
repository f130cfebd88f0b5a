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

// Frames a manoeuvre of the game's takes, the one that starts it included:
// that frame ends on the start pose, then its clock steps by the frame time
// until it reaches its length, and the last step lands on the end.
int manoeuvreFrames(float frameTime);

}  // namespace autopilot
}  // namespace hh
