#include "players/autopilot_hands.hpp"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "autopilot/planner.hpp"
#include "autopilot/road_ahead.hpp"
#include "economy/score.hpp"
#include "run/game_manager.hpp"
#include "scene/game_scene.hpp"
#include "scene/screens/all_screens.hpp"
#include "scene/screens/hud.hpp"
#include "scene/screens/main_menu.hpp"
#include "scene/screens/pause.hpp"
#include "scene/screens/shop.hpp"

namespace hh {

namespace {
namespace home = screens::main_menu;
namespace shop = screens::shop;
namespace hud = screens::hud;
namespace pause = screens::pause;

// Frames the planner looks ahead, and the frames beyond them it reads the
// road for, to see what the last moves run into.
constexpr int kHorizon = 60;
constexpr int kLookBeyond = 40;
// Frames a plan that waits is trusted for before it is made again.
constexpr int kMostIdleFrames = 4;
}  // namespace

int AutopilotHands::bestScore() const { return std::max(bestScore_, game_.score().getCurrentScore()); }

void AutopilotHands::beforeFrame() {
  GameManager& gm = game_.gameManager();
  // A crashed run keeps its score on show until the next one starts.
  bestScore_ = bestScore();
  if (gm.collided() && !wasCrashed_) ++crashes_;
  wasCrashed_ = gm.collided();
  if (seen(hud::kYourock)) tutorialFinished_ = true;

  if (seen(shop::kCanvas))
    inShop();
  else if (seen(home::kCanvas) && seen(home::kStartButton))
    atHome();
  else if (seen(pause::kCanvas))
    atPauseScreen();
  else if (seen(hud::kCanvas))
    inRun();
  // Otherwise the intro plays: nothing to do but watch.
}

bool AutopilotHands::seen(std::string_view widget) const {
  const KnownWidget& known = look(widget);
  if (known.button) return known.button->usable();
  return known.widget && known.widget->shown();
}

const AutopilotHands::KnownWidget& AutopilotHands::look(std::string_view name) const {
  for (const KnownWidget& k : known_)
    if (k.name == name) return k;
  const Widget* w = game_.scene().findWidget(name);
  known_.push_back({name, w, dynamic_cast<const Button*>(w)});
  return known_.back();
}

bool AutopilotHands::press(std::string_view button) { return screens::press(game_.scene(), button); }

void AutopilotHands::atHome() {
  if (!shopVisited_) {
    shopVisited_ = press(home::kShopButton);
    return;
  }
  if (press(home::kStartButton)) {
    shopVisited_ = false;
    ++runs_;
  }
}

void AutopilotHands::inShop() {
  if (boughtThisVisit_) {
    press(shop::kCloseButton);
    boughtThisVisit_ = false;
    return;
  }
  // The cheapest next level the coins cover; a full track reads "MAX".
  const int coins = number(shop::kTotalCoin);
  std::string_view cheapest;
  int best = 0;
  for (auto [button, price] : {std::pair{shop::kGasUpgrade, shop::kGasValue},
                               std::pair{shop::kMagnetUpgrade, shop::kMagnetValue},
                               std::pair{shop::kRocketUpgrade, shop::kRocketValue}}) {
    const int p = number(price);
    if (p >= 0 && p <= coins && (cheapest.empty() || p < best)) {
      cheapest = button;
      best = p;
    }
  }
  if (!cheapest.empty() && press(cheapest)) ++upgradesBought_;
  boughtThisVisit_ = true;
}

int AutopilotHands::number(std::string_view label) const {
  const auto* l = dynamic_cast<const Label*>(game_.scene().findWidget(label));
  if (!l) return -1;
  int value = -1;
  const std::string& text = l->text;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : -1;
}

void AutopilotHands::atPauseScreen() {
  if (seen(pause::kResumeButton)) {
    press(pause::kResumeButton);
    return;
  }
  if (!seen(pause::kPlayButton)) return;
  // The game-over screen: an offer still open when it came has run out.
  if (offerSeen_) ++offersRunOut_;
  offerSeen_ = false;
  if (runs_ % 10 == 0) {
    press(pause::kHomeButton);
    return;
  }
  if (press(pause::kPlayButton)) ++runs_;
}

void AutopilotHands::inRun() {
  if (seen(hud::kContinueBox)) {
    offerSeen_ = true;
    // Pays while the diamonds cover the price, else lets the offer run out.
    if (number(hud::kTotalDiamonds) >= number(hud::kDiamondValue) && press(hud::kContinueButton)) {
      ++continuesPaid_;
      offerSeen_ = false;
    }
    return;
  }
  // The pause button stays hidden while the tutorial runs.
  if (!seen(hud::kPauseButton)) {
    followArrows();
    return;
  }
  drive();
}

// The shown arrow is the key to press, once the world stands still for it: a
// jump made as soon as the arrow shows would land before the row comes.
void AutopilotHands::followArrows() {
  const GameManager& gm = game_.gameManager();
  if (!gm.tutorialWaiting() || !gm.manoeuvreDone()) return;
  Input& input = game_.scene().input();
  if (seen(hud::kLeftArrow)) input.pressKey(Key::Left);
  if (seen(hud::kRightArrow)) input.pressKey(Key::Right);
  if (seen(hud::kUpArrow)) input.pressKey(Key::Up);
}

AutopilotHands::Sight AutopilotHands::sight() const {
  GameManager& gm = game_.gameManager();
  int coins = 0;
  for (const GameManager::CoinRow& row : gm.coins) coins += static_cast<int>(row.size());
  return {.rows = static_cast<int>(gm.bots.size()),
          .rowsSpawned = gm.rowsSpawned(),
          .fuelCans = static_cast<int>(gm.gasCanArray.size()),
          .coins = coins,
          .diamonds = static_cast<int>(gm.diamonds.size()),
          .magnets = static_cast<int>(gm.magnets.size()),
          .rockets = static_cast<int>(gm.rockets.size()),
          .rocketOn = gm.isRocketEnabled,
          .magnetOn = gm.isMagnetEnabled,
          .lane = gm.laneState(),
          .jumping = gm.jumping(),
          .crashed = gm.collided()};
}

void AutopilotHands::drive() {
  GameManager& gm = game_.gameManager();
  // Keys are read only between manoeuvres, and not at all while the world
  // stands still.
  if (gm.gamePaused() || gm.tutorialWaiting() || !gm.manoeuvreDone()) {
    idleFrames_ = 0;
    return;
  }
  // The road runs as the last plan foresaw unless something came or went.
  const Sight now = sight();
  if (idleFrames_ > 0 && now == planned_) {
    --idleFrames_;
    return;
  }
  const autopilot::GameView view{game_.scene(), gm, game_.score(), game_.powerUpManager(), game_.gameMenu()};
  const autopilot::RoadAhead& road = roadReader_.read(view, kHorizon + kLookBeyond);
  const autopilot::Plan plan = planner_.plan(road, autopilot::readCar(view), kHorizon);
  planned_ = now;
  idleFrames_ = std::min(plan.idleFrames, kMostIdleFrames) - 1;
  Input& input = game_.scene().input();
  switch (plan.move) {
    case autopilot::Move::None: break;
    case autopilot::Move::Left: input.pressKey(Key::Left); break;
    case autopilot::Move::Right: input.pressKey(Key::Right); break;
    case autopilot::Move::Jump: input.pressKey(Key::Up); break;
    case autopilot::Move::Down: input.pressKey(Key::Down); break;
  }
}

}  // namespace hh
