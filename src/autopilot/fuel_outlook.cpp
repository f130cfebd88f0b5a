#include "autopilot/fuel_outlook.hpp"

#include <algorithm>

#include "autopilot/speed_ahead.hpp"
#include "economy/score.hpp"
#include "powers/power_up_manager.hpp"
#include "run/road.hpp"
#include "run/speed_schedule.hpp"
#include "run/game_manager.hpp"
#include "autopilot/game_view.hpp"
#include "platform/scene.hpp"

namespace hh::autopilot {

namespace {

// Frames of fuel kept in hand over a can's arrival before a can in sight
// counts as needed.
constexpr int kReserveFrames = 90;
// How far apart rows come.
constexpr float kRowGap = kSpawnZ - kNextRowBelow;

}  // namespace

FuelOutlook::FuelOutlook(const GameView& game) : game_(game) {
  GameManager& gm = game.run;
  Score& score = game.score;
  const float dt = game.scene.frameTime();
  const int perFrame = std::max(1, static_cast<int>(dt * gm.currentSpeed() * kPointsPerSpeed));
  const int perUnit = game.powers.getGasPower() + 1;
  framesLeft_ = gm.isRocketEnabled ? 1 << 20 : score.gasVal() * ((perUnit + perFrame - 1) / perFrame);
  const int canArrives = std::max(score.nextGasMark(), score.getCurrentScore()) + canRidePoints();
  slack_ = gm.isRocketEnabled ? tankPoints(Score::FULLGAS) : score.getCurrentScore() + tankPoints(score.gasVal()) - canArrives;
  canNeeded_ = !gm.isRocketEnabled && slack_ < kReserveFrames * perFrame;
}

int FuelOutlook::slackAfterRocket(int frames) const {
  Score& score = game_.score;
  const float dt = game_.scene.frameTime();
  const int flight = static_cast<int>(game_.powers.getRocketTime() / dt);
  const int landed = scoreIn(frames + flight);
  // Every mark passed by then brings no can, or one the full tank wastes.
  int mark = score.nextGasMark();
  int gap = score.gasInterval();
  while (mark <= landed) Score::advanceGasMark(mark, gap);
  return landed + tankPoints(Score::FULLGAS) - (mark + canRidePoints());
}

int FuelOutlook::tankPoints(int gas) const { return gas * (game_.powers.getGasPower() + 1); }

int FuelOutlook::scoreIn(int frames) const {
  const float dt = game_.scene.frameTime();
  SpeedAhead speed(game_.run, dt);
  int points = game_.score.getCurrentScore();
  for (int f = 0; f < frames; ++f) points += static_cast<int>(dt * speed.next() * kPointsPerSpeed);
  return points;
}

// At the top speed, where the ride costs the most points.
int FuelOutlook::canRidePoints() const {
  const float dt = game_.scene.frameTime();
  const float step = dt * kTopSpeed * kTravelPerSpeed;
  const int frames = static_cast<int>((kRowGap + kSpawnZ) / step);
  return frames * std::max(1, static_cast<int>(dt * kTopSpeed * kPointsPerSpeed));
}

}  // namespace hh::autopilot
