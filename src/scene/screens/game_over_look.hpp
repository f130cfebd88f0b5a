#pragma once

#include "platform/component.hpp"
#include "platform/scene.hpp"

namespace hh {

// The game-over screen's moment: a "NEW BEST!" badge beside the score when
// the run beat the best saved before it, the best under the score when it did
// not, and the coins the run took. It reads only what the screens show (the
// menu's best, the HUD's coins) and sets only widgets that nothing else
// reads, so the game runs the same with it or without it.
class GameOverLook final : public Component {
 public:
  explicit GameOverLook(Scene& scene) : scene_(scene) {}
  void start() override;
  void frame() override;

 private:
  Scene& scene_;
  const Widget* gameOverImage_ = nullptr;
  const Label* bestValue_ = nullptr;  // the main menu's
  const Label* runCoins_ = nullptr;   // the HUD's
  GameObject newBest_, bestLine_, coinsLine_;
  Label* bestText_ = nullptr;
  Label* coinsText_ = nullptr;
  // The best as it stood before the game-over screen showed; none until a
  // frame without it.
  long bestBefore_ = -1;
  bool shown_ = false;
};

}  // namespace hh
