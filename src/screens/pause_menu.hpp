#pragma once

namespace hh {

// The pause and game-over screen is not built yet: these are the operations
// the run core calls on it, and they do nothing.
class PauseMenu {
 public:
  void enable() {}
  void disable() {}
  void updateScore(int /*score*/) {}
  void enableGameOver() {}
  void disableGameOver() {}
  void enableResume() {}
  void enablePlay() {}
};

}  // namespace hh
