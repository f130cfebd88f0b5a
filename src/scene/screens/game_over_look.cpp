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
  runScore_ = &widget<Label>(scene_, p::kPauseMenuScore);
  runCoins_ = &widget<Label>(scene_, screens::hud::kCoinText);
  bestText_ = &widget<Label>(scene_, p::kPauseMenuBest);
  coinsText_ = &widget<Label>(scene_, p::kRunCoins);
  newBest_ = scene_.object(widget<Widget>(scene_, p::kNewBest).object());
  bestLine_ = scene_.object(bestText_->object());
  frame();
}

void GameOverLook::set(bool beaten, long best) {
  newBest_.setActive(beaten);
  bestLine_.setActive(!beaten);
  const std::string line = "BEST " + std::to_string(best);
  if (bestText_->text != line) bestText_->text = line;
  const std::string coins = std::to_string(shownNumber(runCoins_->text));
  if (coinsText_->text != coins) coinsText_->text = coins;
}

void GameOverLook::frame() {
  const bool shown = gameOverImage_->shown();
  const long best = shownNumber(bestValue_->text);
  if (!shown) {
    bestBefore_ = best;
    set(shownNumber(runScore_->text) > best, best);
  } else if (!shown_) {
    // The run's end saves its score as the best in the frame the screen
    // shows, so a best that rose then is this run's.
    set(best > bestBefore_, best);
  }
  shown_ = shown;
}

}  // namespace hh
