#pragma once

namespace hh {

// The main menu screen is not built yet: these are the operations the run
// core calls on it, and they do nothing. The high score is not kept until then.
class MainMenu {
 public:
  void enable() {}
  void disable() {}
  void setHighScore(int /*currentScore*/) {}
};

}  // namespace hh
