#pragma once

namespace hh {

class GameManager;
class Input;

// There is no continue offer or game-over screen yet, so after a crash in
// the window a tap or an arrow key starts a new run, once the crash has been
// on screen long enough that a gesture begun before it is not taken for one.
class CrashRestart {
 public:
  explicit CrashRestart(GameManager& gm) : gm_(gm) {}
  // Before each frame, once its input is in. The key or tap that starts a
  // run is spent on it, so the new run does not begin with a manoeuvre.
  void beforeFrame(Input& input);

 private:
  GameManager& gm_;
  int crashedFrames_ = 0;
};

}  // namespace hh
