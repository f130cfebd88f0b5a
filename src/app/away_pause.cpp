#include "app/away_pause.hpp"

#include "run/game_manager.hpp"

namespace hh {

void AwayPause::left() {
  if (!gm_.gameStarted() || gm_.gamePaused() || gm_.collided()) return;
  // unpauseGame is the one that halts a run.
  gm_.unpauseGame();
  haltedRun_ = true;
}

void AwayPause::returned() {
  if (!haltedRun_) return;
  haltedRun_ = false;
  // A crash or a new run while away leaves the run as it now is.
  if (gm_.gameStarted() && gm_.gamePaused() && !gm_.collided()) gm_.pauseGame();
}

}  // namespace hh
