#pragma once

namespace hh {

class GameScene;

// A player made of code, for long unattended runs. Before each frame it reads
// the road ahead and presses keys, as a person would; it never moves the car
// or the world itself. It starts a new run when none is going.
class Autopilot {
 public:
  explicit Autopilot(GameScene& game) : game_(game) {}

  // Decides this frame's input; call before the frame runs.
  void beforeFrame();

  int runs() const { return runs_; }
  int crashes() const { return crashes_; }
  int bestScore() const { return bestScore_; }

 private:
  GameScene& game_;
  int runs_ = 0;
  int crashes_ = 0;
  int bestScore_ = 0;
  int crashedFrames_ = 0;
  bool wasCrashed_ = false;
};

}  // namespace hh
