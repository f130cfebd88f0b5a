#include "app/autopilot.hpp"

#include <algorithm>

#include "economy/score.hpp"
#include "run/game_manager.hpp"
#include "scene/game_scene.hpp"

namespace hh {

namespace {
// Frames a crash stays on screen before the next run starts.
constexpr int kCrashPause = 60;
}  // namespace

void Autopilot::beforeFrame() {
  GameManager& gm = game_.gameManager();
  if (gm.collided()) {
    if (!wasCrashed_) ++crashes_;
    wasCrashed_ = true;
    if (++crashedFrames_ < kCrashPause) return;
  }
  if (!gm.gameStarted() || gm.collided()) {
    gm.initGame();
    ++runs_;
    crashedFrames_ = 0;
    wasCrashed_ = false;
    return;
  }
  bestScore_ = std::max(bestScore_, game_.score().getCurrentScore());
}

}  // namespace hh
