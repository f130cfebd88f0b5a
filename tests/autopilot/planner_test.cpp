#include "autopilot/planner.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "autopilot/speed_ahead.hpp"
#include "collectibles/pickup_shapes.hpp"

namespace hh::autopilot {

static void PrintTo(Move m, std::ostream* os) {
  static const char* const names[] = {"None", "Left", "Right", "Jump", "Down"};
  *os << names[static_cast<int>(m)];
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kHorizon = 60;

// A road ahead made up by hand, 100 frames long, at 60 frames a second.
class MadeUpRoad {
 public:
  MadeUpRoad() {
    road_.frames = 100;
    road_.frameTime = kFrame;
    road_.manoeuvreFrames = manoeuvreFrames(kFrame);
    road_.blocked.assign(static_cast<std::size_t>(road_.frames) + 1, {0, 0, 0});
  }
  // Traffic in a lane (-1, 0, 1) that meets the car's line from frame
  // `from` to `to`; the wider rooms of a lane change and of a jump from the
  // middle meet it a frame and two frames sooner and later.
  MadeUpRoad& traffic(int lane, int from, int to) {
    for (int reach = 0; reach < kReaches; ++reach)
      for (int f = std::max(1, from - reach); f <= std::min(road_.frames, to + reach); ++f)
        road_.blocked[static_cast<std::size_t>(f)][static_cast<std::size_t>(reach)] |= laneBit(lane);
    return *this;
  }
  // A fuel can on the road in a lane, touching the car's length in these frames.
  MadeUpRoad& fuelCan(int lane, int from, int to) {
    const float low = kLowFuelCanY - kFuelCanBody.halfExtents.y;
    const float high = kLowFuelCanY + kFuelCanBody.halfExtents.y;
    for (int f = from; f <= to; ++f) road_.pickups.push_back({f, lane, low, high, 1e6, true, false});
    return *this;
  }
  MadeUpRoad& tankDryAt(int frame) {
    road_.fuelOutFrame = frame;
    return *this;
  }
  RoadAhead done() {
    indexPickups(road_);
    return road_;
  }

 private:
  RoadAhead road_;
};

CarNow onTheRoad(int lane) {
  CarNow car;
  car.lane = lane;
  car.x = static_cast<float>(lane) * 4.5f;
  return car;
}

// Held up by the rocket, at its height, through the coming frame only.
CarNow rocketEndingOver(int lane) {
  CarNow car = onTheRoad(lane);
  car.y = 7.0f;
  car.grounded = false;
  car.jumpReady = false;
  car.rocketFrames = 1;
  return car;
}

struct Case {
  std::string name;
  RoadAhead road;
  CarNow car;
  std::set<Move> good;  // any of these keeps the car going
};

static void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PlanTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlanTest, GivesAMoveThatKeepsTheCarGoing) {
  const Case& c = GetParam();
  const Plan plan = Planner().plan(c.road, c.car, kHorizon);
  EXPECT_TRUE(c.good.count(plan.move)) << "got " << ::testing::PrintToString(plan.move);
}

// Each road is the nearest the car can still get through: a row a frame
// nearer could not be dodged, jumped or reached, so the plan must act in the
// coming frame.
INSTANTIATE_TEST_SUITE_P(
    Roads, PlanTest,
    ::testing::Values(
        Case{"EmptyRoadDrivesOn", MadeUpRoad().done(), onTheRoad(0), {Move::None}},
        Case{"RowInTheCarsLaneIsDodged", MadeUpRoad().traffic(0, 15, 29).done(), onTheRoad(0),
             {Move::Left, Move::Right}},
        Case{"RowInTheNextLaneIsNoReasonToMove", MadeUpRoad().traffic(1, 15, 29).done(), onTheRoad(0),
             {Move::None}},
        Case{"RowAcrossTheRoadIsJumped",
             MadeUpRoad().traffic(-1, 5, 15).traffic(0, 5, 15).traffic(1, 5, 15).done(), onTheRoad(-1),
             {Move::Jump}},
        Case{"RowLeavingOneLaneIsPassedThere",
             MadeUpRoad().traffic(-1, 15, 39).traffic(0, 15, 39).done(), onTheRoad(0), {Move::Right}},
        Case{"FuelCanThatSavesTheRunIsReached",
             MadeUpRoad().fuelCan(1, 12, 14).tankDryAt(38).done(), onTheRoad(0), {Move::Right}},
        Case{"FuelCanInTheCarsLaneIsWaitedFor",
             MadeUpRoad().fuelCan(0, 12, 14).tankDryAt(38).done(), onTheRoad(0), {Move::None}},
        Case{"RocketEndingOverTrafficChangesLaneBeforeTheFall",
             MadeUpRoad().traffic(0, 1, 100).traffic(1, 1, 100).done(), rocketEndingOver(0), {Move::Left}}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

TEST(PlanTest, WaitsThroughTheQuietStretchItForesees) {
  // Nothing comes until frame 40: the plan can idle until it must move.
  const Plan plan = Planner().plan(MadeUpRoad().traffic(0, 40, 60).done(), onTheRoad(0), kHorizon);
  EXPECT_EQ(plan.move, Move::None);
  EXPECT_GT(plan.idleFrames, 4);
  EXPECT_LT(plan.idleFrames, 40);
}

}  // namespace
}  // namespace hh::autopilot
