#pragma once

#include "platform/component.hpp"
#include "platform/scene.hpp"

namespace hh {

// The game-over screen's moment: a "NEW BEST!" badge beside the score when
// the run beat the best saved before it, the best under the score when it did
// not, and the coins the run took. Its widgets show with the game-over
// picture; until then they are kept set as the run stands, so that they are
// right whenever in a frame the screen comes. It reads only what the screens
// show (the menu's best, the run's score, the HUD's coins) and sets only
// widgets that nothing else reads, so the game runs the same without it.
class GameOverLook final : public Component {
 public:
  explicit GameOverLook(Scene& scene) : scene_(scene) {}
  void start() override;
  void frame() override;

 private:
  Scene& scene_;
  const Widget* gameOverImage_ = nullptr;
  const Label* bestValue_ = nullptr;  // the main menu's
  const Label* runScore_ = nullptr;   // the pause screen's
  const Label* runCoins_ = nullptr;   // the HUD's
  void set(bool beaten, long best);
  GameObject newBest_, bestLine_;
  Label* bestText_ = nullptr;
  Label* coinsText_ = nullptr;
  // The best as it stood before the game-over screen showed.
  long bestBefore_ = 0;
  bool shown_ = false;
};

}  // namespace hh
