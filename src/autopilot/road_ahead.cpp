#include "autopilot/road_ahead.hpp"

#include <algorithm>
#include <cmath>

#include "autopilot/fuel_outlook.hpp"
#include "autopilot/speed_ahead.hpp"
#include "economy/score.hpp"
#include "run/game_manager.hpp"
#include "collectibles/pickup_shapes.hpp"
#include "run/car_tuning.hpp"
#include "run/road.hpp"
#include "run/speed_schedule.hpp"
#include "autopilot/game_view.hpp"
#include "platform/scene.hpp"
#include "screens/game_menu.hpp"

namespace hh::autopilot {

namespace {

constexpr float kCarHalfLength = kCarHalfExtents.z;
// Kept clear of traffic beyond touching: the contacts are found between
// frames, and the car's own z wobbles a little after bumps on the road.
constexpr float kClearance = 0.45f;
// Extra room kept along the road during a lane change, and during a jump
// near the road's middle. Those paths run straight; the room only errs on
// the safe side, and the planner played no better with less of it.
constexpr float kLaneChangeSwing = 1.7f;
constexpr float kCentreJumpSwing = 3.6f;
// Frames the physics step's traffic lags behind what the frame writes.
constexpr int kPhysicsLag = 2;
// Pickups: half lengths and the height band of their boxes over the origin.
constexpr float kCanHalfHeight = kFuelCanBody.halfExtents.y;
constexpr float kCanHalfLength = kFuelCanBody.halfExtents.z;
constexpr float kPickupHalfLength = kPickupBody.halfExtents.z;
constexpr float kPickupLow = kPickupBody.center.y - kPickupBody.halfExtents.y;
constexpr float kPickupHigh = kPickupBody.center.y + kPickupBody.halfExtents.y;
// Taken off the stretch in which a can or rocket surely touches the car.
constexpr float kPickupLag = 0.3f;
// A lane is told by an x within this of the lane's line.
constexpr float kOnLane = 0.5f;
// Nearer a lane's line than this, and sliding slower, the car is on it.
constexpr float kSnapToLine = 0.05f;
constexpr float kStillSideways = 0.05f;
// Below this while the rocket is on, it is still lifting the car.
constexpr float kRocketUp = kRocketHeight - 0.1f;

// What pickups are worth to the run. A fuel can that the run cannot do
// without is worth more than everything but the car itself.
constexpr double kRocketWorth = 3000.0;
constexpr double kMagnetWorth = 300.0;
constexpr double kDiamondWorth = 60.0;
constexpr double kCoinWorth = 3.0;
constexpr double kNeededFuelWorth = 1e6;
// Points of fuel a rocket must leave over when the next can comes.
constexpr int kRocketSlack = 60;

int laneOf(float x) {
  for (int lane = -1; lane <= 1; ++lane)
    if (std::abs(x - carLaneX(lane)) < kOnLane) return lane;
  return 2;  // off every lane line
}

// How far the world moves towards the car by the end of each frame ahead.
void travel(const GameManager& gm, float dt, int frames, std::vector<float>& moved) {
  moved.assign(static_cast<std::size_t>(frames) + 1, 0.0f);
  SpeedAhead speed(gm, dt);
  for (std::size_t f = 1; f < moved.size(); ++f) moved[f] = moved[f - 1] + dt * speed.next() * kTravelPerSpeed;
}

// The first frame ahead at whose end an object now at z has reached the car.
int passingFrame(const std::vector<float>& moved, float z, float carZ) {
  if (z <= carZ) return 0;
  const auto it = std::lower_bound(moved.begin(), moved.end(), z - carZ);
  return it == moved.end() ? 0 : static_cast<int>(it - moved.begin());
}

// One read of the scene into the reader's tables.
class Reading {
 public:
  Reading(const GameView& game, const std::vector<float>& moved, RoadAhead& road)
      : game_(game), gm_(game.run), carZ_(gm_.carObj.position().z), moved_(moved), road_(road) {}

  void readTraffic() {
    road_.blocked.assign(static_cast<std::size_t>(road_.frames) + 1, {0, 0, 0});
    const std::array<float, kReaches> reach{2.0f * kCarHalfLength + kClearance,
                                            2.0f * kCarHalfLength + kClearance + kLaneChangeSwing,
                                            2.0f * kCarHalfLength + kClearance + kCentreJumpSwing};
    for (const GameManager::BotRow& row : gm_.bots) {
      for (GameObject car : row) {
        if (car.name() != "botCar") continue;
        const glm::vec3 p = car.position();
        const int lane = laneOf(p.x);
        if (lane > 1) continue;
        for (int f = 1; f <= road_.frames; ++f) {
          // The physics step of a frame still has the traffic where the two
          // frames before it left it: the car meets all of that stretch.
          const float near = p.z - moved_[static_cast<std::size_t>(f)] - carZ_;
          const float far = p.z - moved_[static_cast<std::size_t>(std::max(0, f - kPhysicsLag))] - carZ_;
          for (std::size_t r = 0; r < reach.size(); ++r)
            if (near < reach[r] && far > -reach[r]) road_.blocked[static_cast<std::size_t>(f)][r] |= laneBit(lane);
        }
      }
    }
  }

  void readPickups() {
    road_.pickups.clear();
    const FuelOutlook fuel(game_);
    road_.fuelOutFrame = fuel.framesLeft();
    // The emptier the tank, the more a can is worth.
    const double canWorth =
        100.0 + 10.0 * (Score::FULLGAS - game_.score.gasVal()) + (fuel.canNeeded() ? kNeededFuelWorth : 0.0);
    for (GameObject can : gm_.gasCanArray) addStretch(can, -kCanHalfHeight, kCanHalfHeight, kCanHalfLength, canWorth, true);
    // The magnet brings the coins in by itself.
    if (!gm_.isMagnetEnabled && !gm_.isRocketEnabled)
      for (const GameManager::CoinRow& row : gm_.coins)
        for (GameObject coin : row)
          if (coin.tag() == "Coin") addPassing(coin, kCoinWorth);
    for (GameObject d : gm_.diamonds) addPassing(d, kDiamondWorth);
    if (!gm_.isMagnetEnabled)
      for (GameObject m : gm_.magnets) addPassing(m, kMagnetWorth);
    for (GameObject r : gm_.rockets) {
      // A flight uses up the fuel marks it passes: a rocket that leaves the
      // run dry before the next can is shunned, one that saves it is sought.
      const int after = fuel.slackAfterRocket(passingFrame(moved_, r.position().z, carZ_));
      const bool drier = after < kRocketSlack && after < fuel.slack();
      const bool saves = fuel.slack() < kRocketSlack && after >= kRocketSlack;
      const double worth = drier ? -kNeededFuelWorth / 2 : saves ? kNeededFuelWorth : kRocketWorth;
      addStretch(r, kPickupLow, kPickupHigh, kPickupHalfLength, worth, false);
    }
  }

 private:
  // Most pickups count in the one frame they pass the car.
  void addPassing(GameObject o, double worth) {
    const glm::vec3 p = o.position();
    const int frame = passingFrame(moved_, p.z, carZ_);
    if (laneOf(p.x) > 1 || frame < 1 || frame > road_.frames) return;
    road_.pickups.push_back({frame, laneOf(p.x), p.y + kPickupLow, p.y + kPickupHigh, worth, false, false});
  }

  // Fuel cans and rockets, which the run may hang on, count in every frame
  // the car's length meets theirs (a frame late, as the physics sees it),
  // so that any way through that stretch takes them.
  void addStretch(GameObject o, float low, float high, float halfLength, double worth, bool fuel) {
    const glm::vec3 p = o.position();
    if (laneOf(p.x) > 1) return;
    const float reach = kCarHalfLength + halfLength - kPickupLag;
    for (int f = 2; f <= road_.frames; ++f)
      if (std::abs(p.z - moved_[static_cast<std::size_t>(f) - 1] - carZ_) < reach)
        road_.pickups.push_back({f, laneOf(p.x), p.y + low, p.y + high, worth, fuel, !fuel});
  }

  const GameView& game_;
  GameManager& gm_;
  const float carZ_;
  const std::vector<float>& moved_;
  RoadAhead& road_;
};

// Frames until the rocket stops holding the car up.
int rocketFramesLeft(const GameView& game) {
  return game.hud.framesUntilOff("Rocket", game.scene.frameTime()).value_or(1);
}

}  // namespace

void indexPickups(RoadAhead& road) {
  std::sort(road.pickups.begin(), road.pickups.end(),
            [](const Pickup& a, const Pickup& b) { return a.frame < b.frame; });
  road.firstPickup.assign(static_cast<std::size_t>(road.frames) + 2, 0);
  std::size_t i = 0;
  for (int f = 0; f <= road.frames + 1; ++f) {
    while (i < road.pickups.size() && road.pickups[i].frame < f) ++i;
    road.firstPickup[static_cast<std::size_t>(f)] = static_cast<int>(i);
  }
}

RoadReader::RoadReader() {
  // Every pickup of the fullest road, and as many again for the frames in
  // which fuel cans and rockets are counted.
  road_.pickups.reserve(2 * (kMostRows + 1) * CoinRow::capacity());
}

const RoadAhead& RoadReader::read(const GameView& game, int frames) {
  road_.frames = frames;
  road_.frameTime = game.scene.frameTime();
  road_.manoeuvreFrames = manoeuvreFrames(road_.frameTime);
  travel(game.run, road_.frameTime, frames, moved_);
  Reading reading(game, moved_, road_);
  reading.readTraffic();
  reading.readPickups();
  indexPickups(road_);
  return road_;
}

CarNow readCar(const GameView& game) {
  GameManager& gm = game.run;
  CarNow car;
  car.lane = gm.laneState();
  const glm::vec3 p = gm.carObj.position();
  car.x = p.x;
  car.y = p.y;
  car.vx = gm.carObj.body().velocity().x;
  car.vy = gm.carObj.body().velocity().y;
  // A car resting on its lane's line drifts by no more than rounding.
  if (std::abs(car.vx) < kStillSideways) car.vx = 0.0f;
  if (std::abs(car.x - carLaneX(car.lane)) < kSnapToLine) car.x = carLaneX(car.lane);
  if (gm.isRocketEnabled) {
    car.rocketFrames = rocketFramesLeft(game);
    if (car.y < kRocketUp) car.rocketClimbFrames = manoeuvreFrames(game.scene.frameTime());
    car.grounded = false;
    car.jumpReady = false;
  } else {
    car.grounded = car.y < 0.05f && std::abs(car.vy) < 1.0f;
    car.jumpReady = gm.jumping() == 0;
  }
  return car;
}

}  // namespace hh::autopilot
