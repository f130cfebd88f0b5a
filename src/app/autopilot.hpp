#pragma once

namespace hh {

class GameScene;

// A player made of code, for long unattended runs. Before each frame it reads
// the road ahead and presses keys, as a person would; it never moves the car
// or the world itself. It starts a new run when none is going, and again a
// little while after a crash.
class Autopilot {
 public:
  explicit Autopilot(GameScene& game) : game_(game) {}

  // Decides this frame's input; call before the frame runs.
  void beforeFrame();

  int runs() const { return runs_; }
  int crashes() const { return crashes_; }
  // The highest score any run reached, the one going on included.
  int bestScore() const;

 private:
  // What, besides the steady flow of the road, tells that the road has
  // changed since the last plan.
  struct Sight {
    int rows = 0;
    int rowsSpawned = 0;
    int fuelCans = 0;
    int coins = 0;
    int diamonds = 0;
    int magnets = 0;
    int rockets = 0;
    bool rocketOn = false;
    bool magnetOn = false;
    int lane = 0;
    int jumping = 0;
    bool crashed = false;
    friend bool operator==(const Sight&, const Sight&) = default;
  };
  Sight sight() const;
  void countRun();
  void drive();

  GameScene& game_;
  int runs_ = 0;
  int crashes_ = 0;
  int bestScore_ = 0;
  int crashedFrames_ = 0;
  bool wasCrashed_ = false;
  bool inRun_ = false;
  int lastScore_ = 0;
  // The last plan's quiet stretch: frames still to idle through, and what
  // the road looked like when it was made.
  int idleFrames_ = 0;
  Sight planned_{};
};

}  // namespace hh
