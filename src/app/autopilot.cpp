#include "app/autopilot.hpp"

#include <algorithm>

#include "autopilot/planner.hpp"
#include "autopilot/road_ahead.hpp"
#include "economy/score.hpp"
#include "run/game_manager.hpp"
#include "scene/game_scene.hpp"

namespace hh {

namespace {
// Frames a crash stays on screen before the next run starts.
constexpr int kCrashPause = 60;
// Frames the planner looks ahead, and the frames beyond them it reads the
// road for, to see what the last moves run into.
constexpr int kHorizon = 60;
constexpr int kLookBeyond = 40;
// Frames a plan that waits is trusted for before it is made again.
constexpr int kMostIdleFrames = 4;
}  // namespace

int Autopilot::bestScore() const { return std::max(bestScore_, game_.score().getCurrentScore()); }

void Autopilot::beforeFrame() {
  GameManager& gm = game_.gameManager();
  // A crashed run keeps its score on show until the next one starts.
  bestScore_ = bestScore();
  if (gm.collided()) {
    if (!wasCrashed_) ++crashes_;
    wasCrashed_ = true;
    inRun_ = false;
    if (++crashedFrames_ < kCrashPause) return;
  }
  if (!gm.gameStarted() || gm.collided()) {
    gm.initGame();
    crashedFrames_ = 0;
    wasCrashed_ = false;
  }
  countRun();
  drive();
}

// Counts every run that goes on, whoever started it.
void Autopilot::countRun() {
  const int score = game_.score().getCurrentScore();
  if (!inRun_ || score < lastScore_) ++runs_;
  inRun_ = true;
  lastScore_ = score;
}

Autopilot::Sight Autopilot::sight() const {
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

void Autopilot::drive() {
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
  const autopilot::RoadAhead road = autopilot::readRoad(view, kHorizon + kLookBeyond);
  const autopilot::Plan plan = autopilot::plan(road, autopilot::readCar(view), kHorizon);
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
