#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "run/road.hpp"
#include "support/bullet_game_fixture.hpp"

namespace hh {
namespace {

using test::BulletGameFixture;

constexpr float kL = -4.5f, kC = 0.0f, kR = 4.5f;

// What the first row of a run from a seed holds, as the game has always
// spawned it: the row's traffic, and the one pickup entry that comes with it.
struct KnownRow {
  std::uint64_t seed;
  int score = 0;        // the run's score when the row is spawned
  bool rocket = false;  // whether a rocket is flying then
  std::vector<float> cars;
  bool lastSlotEmpty = false;
  std::string pickup;            // "Gas", "Diamond", "Magnet", "Rocket" or "coins"
  glm::vec2 at{0.0f};            // x and y of a single pickup
  std::vector<float> coinLanes;  // x of each lane of a coin row (none: its placeholder)
};

static void PrintTo(const KnownRow& r, std::ostream* os) { *os << "seed " << r.seed; }

KnownRow coinRow(std::uint64_t seed, std::vector<float> cars, std::vector<float> lanes) {
  KnownRow r;
  r.seed = seed;
  r.cars = std::move(cars);
  // Two cars on the outer lanes leave the last slot empty.
  r.lastSlotEmpty = r.cars == std::vector<float>{kL, kR};
  r.pickup = "coins";
  r.coinLanes = std::move(lanes);
  return r;
}
KnownRow pickupRow(std::uint64_t seed, std::vector<float> cars, std::string pickup, glm::vec2 at) {
  KnownRow r = coinRow(seed, std::move(cars), {});
  r.pickup = std::move(pickup);
  r.at = at;
  return r;
}
KnownRow atScore(int score, KnownRow r) {
  r.score = score;
  return r;
}
KnownRow inFlight(KnownRow r) {
  r.rocket = true;
  return r;
}

class RowsTest : public BulletGameFixture, public ::testing::WithParamInterface<KnownRow> {
 protected:
  // Builds a run from a seed and spawns its first row.
  void firstRow(const KnownRow& r) {
    build({r.seed});
    gm().initGame();
    gm().carObj.setActive(false);
    game().score().setCurrentScore(r.score);
    if (r.rocket) gm().enableRocket();
    frames(1);
    ASSERT_EQ(gm().bots.size(), 1u);
  }
  std::vector<float> carXs() {
    std::vector<float> xs;
    for (GameObject o : gm().bots[0])
      if (o.name() == "botCar") xs.push_back(o.position().x);
    return xs;
  }
  // The lanes of the coin row, from its first coin in each lane.
  std::vector<float> coinLanes() {
    std::vector<float> xs;
    for (GameObject c : gm().coins.at(0))
      if (c.tag() == "Coin" && std::find(xs.begin(), xs.end(), c.position().x) == xs.end()) xs.push_back(c.position().x);
    return xs;
  }
  std::vector<GameObject>& single(const std::string& pickup) {
    if (pickup == "Gas") return gm().gasCanArray;
    if (pickup == "Diamond") return gm().diamonds;
    if (pickup == "Magnet") return gm().magnets;
    return gm().rockets;
  }
};

TEST_P(RowsTest, FirstRowIsTheKnownOne) {
  const KnownRow& r = GetParam();
  firstRow(r);
  const float rowZ = kSpawnZ - 40.0f / 60;  // one frame of travel at the start speed
  EXPECT_NEAR(gm().bots[0][0].position().z, rowZ, 1e-4);
  EXPECT_EQ(carXs(), r.cars);
  EXPECT_EQ(gm().bots[0][2].missing(), r.lastSlotEmpty);

  const std::size_t entries =
      gm().diamonds.size() + gm().magnets.size() + gm().rockets.size() + gm().coins.size() + gm().gasCanArray.size();
  ASSERT_EQ(entries, 1u) << "exactly one pickup entry";
  if (r.pickup == "coins") {
    ASSERT_EQ(gm().coins.size(), 1u);
    EXPECT_EQ(coinLanes(), r.coinLanes);
    EXPECT_EQ(gm().coins[0].size(), r.coinLanes.empty() ? 1u : 9 * r.coinLanes.size());
  } else {
    const std::vector<GameObject>& list = single(r.pickup);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name(), r.pickup);
    EXPECT_EQ(glm::vec2(list[0].position().x, list[0].position().y), r.at);
    EXPECT_NEAR(list[0].position().z, rowZ, 1e-4);
  }
  // A fuel mark reached is used up, whether a can came or a rocket flew.
  if (r.score >= 200) {
    EXPECT_EQ(game().score().nextGasMark(), 600);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, RowsTest,
    ::testing::Values(
        coinRow(1, {kL, kC, kR}, {kC, kR}),
        coinRow(2, {kC}, {}),  // an empty coin row
        coinRow(3, {kL, kR}, {}),
        coinRow(4, {}, {kL, kR}),
        coinRow(8, {kC}, {kL, kC, kR}),
        pickupRow(6, {kL, kC}, "Magnet", {kR, 0}),
        pickupRow(22, {kL}, "Magnet", {kC, 7}),
        pickupRow(30, {kR}, "Diamond", {kR, 7}),  // over the car in its lane
        pickupRow(67, {kL}, "Rocket", {kL, 7}),
        // A fuel mark reached takes the row's pickup: low on a free lane,
        // raised over traffic.
        atScore(200, pickupRow(4, {}, "Gas", {kL, 1})),
        atScore(200, pickupRow(1, {kL, kC, kR}, "Gas", {kR, 7})),
        // During a rocket flight no fuel comes, and every coin row has coins.
        inFlight(atScore(200, coinRow(2, {kC}, {kR}))),
        inFlight(atScore(200, coinRow(8, {kC}, {kL, kC, kR})))),
    [](const ::testing::TestParamInfo<KnownRow>& p) {
      return "seed" + std::to_string(p.param.seed) + (p.param.rocket ? "Rocket" : p.param.score ? "Fuel" : "");
    });

}  // namespace
}  // namespace hh
