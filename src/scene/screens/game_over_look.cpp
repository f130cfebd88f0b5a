#include "scene/screens/game_over_look.hpp"

#include <charconv>
#include <string>
#include <string_view>

#include "scene/screens/hud.hpp"
#include "scene/screens/main_menu.hpp"
#include "scene/screens/pause.hpp"

namespace hh {

namespace {

// A number as a counter shows it (zero-filled or not), or nought.
long shownNumber(std::string_view text) {
  long n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

template <class W>
W& widget(Scene& scene, std::string_view name) {
  return dynamic_cast<W&>(*scene.findWidget(name));
}

}  // namespace

void GameOverLook::start() {
  namespace p = screens::pause;
  gameOverImage_ = &widget<Widget>(scene_, p::kGameOverImage);
  bestValue_ = &widget<Label>(scene_, screens::main_menu::kHighScoreValue);
  runCoins_ = &widget<Label>(scene_, screens::hud::kCoinText);
  bestText_ = &widget<Label>(scene_, p::kPauseMenuBest);
  coinsText_ = &widget<Label>(scene_, p::kRunCoins);
  newBest_ = scene_.object(widget<Widget>(scene_, p::kNewBest).object());
  bestLine_ = scene_.object(bestText_->object());
  coinsLine_ = scene_.object(coinsText_->object());
  frame();
}

void GameOverLook::frame() {
  const bool shown = gameOverImage_->shown();
  const long best = shownNumber(bestValue_->text);
  if (shown && !shown_) {
    // The run's end saves its score as the best in the same frame the screen
    // shows, so a best that rose in it is this run's.
    const bool beaten = bestBefore_ >= 0 && best > bestBefore_;
    newBest_.setActive(beaten);
    bestLine_.setActive(!beaten);
    bestText_->text = "BEST " + std::to_string(best);
    coinsText_->text = std::to_string(shownNumber(runCoins_->text));
  }
  if (!shown) {
    bestBefore_ = best;
    newBest_.setActive(false);
    bestLine_.setActive(false);
  }
  coinsLine_.setActive(shown);
  shown_ = shown;
}

}  // namespace hh
