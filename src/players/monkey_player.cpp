#include "players/monkey_player.hpp"

#include <array>
#include <limits>

#include "platform/widgets.hpp"
#include "run/game_manager.hpp"
#include "scene/game_scene.hpp"
#include "scene/screens/all_screens.hpp"
#include "scene/screens/hud.hpp"
#include "tutorial/tutorial.hpp"

namespace hh {

namespace {

constexpr std::array kKeys{Key::Left, Key::Right, Key::Up, Key::Down, Key::Escape};
constexpr std::array kPhases{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                             TouchPhase::Cancelled};
// How often, per frame, each kind of thing is done.
constexpr double kTouchChance = 0.08;
constexpr double kKeyChance = 0.05;
constexpr double kClickChance = 0.01;
// Rare enough that a run often lasts long enough to reach its crash, its
// continue offer and its pause screen.
constexpr double kCallChance = 0.0005;
// While a tutorial arrow shows.
constexpr double kArrowChance = 0.05;
// Half the taps go to a button that can be pressed.
constexpr double kUsableTapChance = 0.5;

}  // namespace

MonkeyPlayer::MonkeyPlayer(GameScene& game, std::uint64_t seed) : game_(game), random_(seed) {
  for (const auto& widget : game.scene().widgets())
    if (dynamic_cast<const Button*>(widget.get())) buttons_.push_back(widget->name());
  acted_.assign(buttons_.size(), 0);
}

bool MonkeyPlayer::chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

float MonkeyPlayer::coordinate() {
  switch (random_() % 8) {
    case 0: return -std::uniform_real_distribution<float>(0, 1e6f)(random_);
    case 1: return std::numeric_limits<float>::max();
    case 2: return std::numeric_limits<float>::lowest();
    case 3: return 0;
    default: return std::uniform_real_distribution<float>(-100, 2000)(random_);
  }
}

void MonkeyPlayer::tap() {
  Scene& scene = game_.scene();
  std::vector<std::size_t> usable;
  for (std::size_t b = 0; b < buttons_.size(); ++b)
    if (auto* button = dynamic_cast<Button*>(scene.findWidget(buttons_[b])); button && button->usable())
      usable.push_back(b);
  const std::size_t b =
      !usable.empty() && chance(kUsableTapChance) ? usable[random_() % usable.size()] : random_() % buttons_.size();
  ++taps_;
  if (screens::press(scene, buttons_[b])) {
    ++tapsActed_;
    ++acted_[b];
  }
}

void MonkeyPlayer::followArrows() {
  Scene& scene = game_.scene();
  for (const auto& [arrow, key] :
       {std::pair{screens::hud::kLeftArrow, Key::Left}, std::pair{screens::hud::kRightArrow, Key::Right},
        std::pair{screens::hud::kUpArrow, Key::Up}}) {
    const Widget* shownArrow = scene.findWidget(arrow);
    if (shownArrow && shownArrow->shown() && chance(kArrowChance)) {
      scene.input().pressKey(key);
      ++actions_;
    }
  }
}

void MonkeyPlayer::beforeFrame() {
  Scene& scene = game_.scene();
  GameManager& gm = game_.gameManager();
  if (chance(kTouchChance)) {
    const int touches = 1 + static_cast<int>(random_() % 3);
    for (int t = 0; t < touches; ++t) {
      scene.input().addTouch({kPhases[random_() % kPhases.size()], {coordinate(), coordinate()}});
      ++actions_;
    }
  }
  // Random keys would answer the tutorial's steps before their rows come and
  // steer into them, so no run would ever get past it: while it runs, the
  // keys only follow its arrows.
  if (game_.tutorial().isTutorial()) {
    followArrows();
  } else if (chance(kKeyChance)) {
    const int keys = 1 + static_cast<int>(random_() % kKeys.size());
    for (int k = 0; k < keys; ++k) {
      scene.input().pressKey(kKeys[random_() % kKeys.size()]);
      ++actions_;
    }
  }
  if (!buttons_.empty() && chance(kClickChance)) {
    tap();
    ++actions_;
  }
  if (chance(kCallChance)) {
    switch (random_() % 4) {
      case 0: gm.initGame(); break;
      case 1: gm.resetGame(); break;
      case 2: gm.pauseGame(); break;
      default: gm.unpauseGame(); break;
    }
    ++actions_;
  }
}

}  // namespace hh
