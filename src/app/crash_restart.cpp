/*
 * Starts a new run after a crash, once the player asks for one. beforeFrame() lets the first 60
 * collided frames pass whatever the input, so the 61st is the first whose tap or arrow key counts;
 * any frame without a collision sets the wait back to zero.
 */
#include "app/crash_restart.hpp"

#include <algorithm>

#include "platform/input.hpp"
#include "run/game_manager.hpp"

namespace hh {

namespace {
constexpr int kCrashShown = 60;

bool asksForANewRun(const Input& input) {
  const bool tapped = std::any_of(input.touches().begin(), input.touches().end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Began; });
  return tapped || input.keyDown(Key::Left) || input.keyDown(Key::Right) || input.keyDown(Key::Up) ||
         input.keyDown(Key::Down);
}
}  // namespace

void CrashRestart::beforeFrame(Input& input) {
  if (!gm_.collided()) {
    crashedFrames_ = 0;
    return;
  }
  if (crashedFrames_ < kCrashShown) {
    ++crashedFrames_;
    return;
  }
  if (!asksForANewRun(input)) return;
  input.clearFrame();
  gm_.initGame();
}

}  // namespace hh
