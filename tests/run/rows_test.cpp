#include <gtest/gtest.h>

#include <algorithm>

#include "run/road.hpp"
#include "support/bullet_game_fixture.hpp"

namespace hh {
namespace {

using test::BulletGameFixture;

// The five draws every row starts with, in their order.
struct Draws {
  int a, b, e, c, p;
  explicit Draws(std::uint64_t seed) {
    Random r(seed);
    a = r.range(0, 8);
    b = r.range(0, 8);
    e = r.range(0, 5);
    c = r.range(0, 50);
    p = r.range(0, 20);
  }
};

class RowsTest : public BulletGameFixture {
 protected:
  // Builds a run from a seed and spawns its first row.
  void firstRow(std::uint64_t seed, int score = 0, bool rocket = false) {
    build({seed});
    gm().initGame();
    gm().carObj.setActive(false);
    game().score().setCurrentScore(score);
    if (rocket) gm().enableRocket();
    frames(1);
    ASSERT_EQ(gm().bots.size(), 1u);
  }
  std::vector<float> carXs() const {
    std::vector<float> xs;
    for (GameObject o : const_cast<RowsTest*>(this)->gm().bots[0])
      if (o.name() == "botCar") xs.push_back(o.position().x);
    return xs;
  }
  static std::vector<float> lanesXs(int pattern) {
    std::vector<float> xs;
    for (int lane : lanesOf(pattern)) xs.push_back(laneX(lane));
    return xs;
  }
  int coinCount() {
    int n = 0;
    for (const auto& row : gm().coins)
      for (GameObject c : row) n += c.tag() == "Coin";
    return n;
  }
};

TEST_F(RowsTest, DrawsDecideTheTrafficAndThePickupInTheirOrder) {
  int seen[5] = {};  // diamond, magnet, rocket, coins, empty coin row
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    firstRow(seed);
    const Draws d(seed);
    const auto& row = gm().bots[0];
    EXPECT_EQ(carXs(), lanesXs(d.a));
    EXPECT_NEAR(row[0].position().z, 150 - 40.0f / 60, 1e-4);
    EXPECT_EQ(row[2].missing(), d.a == 5);
    const std::size_t entries =
        gm().diamonds.size() + gm().magnets.size() + gm().rockets.size() + gm().coins.size() + gm().gasCanArray.size();
    EXPECT_EQ(entries, 1u) << "exactly one pickup entry";
    if (d.c == 0) {
      EXPECT_EQ(gm().diamonds.size(), 1u);
      ++seen[0];
    } else if (d.p == 0) {
      EXPECT_EQ(gm().magnets.size(), 1u);
      ++seen[1];
    } else if (d.p == 1) {
      EXPECT_EQ(gm().rockets.size(), 1u);
      ++seen[2];
    } else {
      const int pattern = d.e >= 3 ? d.b : 0;
      ASSERT_EQ(gm().coins.size(), 1u);
      EXPECT_EQ(coinCount(), 9 * static_cast<int>(lanesOf(pattern).size()));
      ++seen[pattern == 0 ? 4 : 3];
    }
  }
  for (int kind = 0; kind < 5; ++kind) EXPECT_GT(seen[kind], 0) << kind;
}

TEST_F(RowsTest, FuelDueTakesPrecedenceAndSitsClearOrAbove) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    firstRow(seed, 200);
    ASSERT_EQ(gm().gasCanArray.size(), 1u);
    EXPECT_TRUE(gm().diamonds.empty() && gm().magnets.empty() && gm().rockets.empty() && gm().coins.empty());
    const glm::vec3 can = gm().gasCanArray[0].position();
    EXPECT_TRUE(can.y == 1 || can.y == 7);
    const auto xs = carXs();
    const bool carInLane = std::find(xs.begin(), xs.end(), can.x) != xs.end();
    if (carInLane || xs.size() == 3) {
      EXPECT_EQ(can.y, 7);
    }
    EXPECT_EQ(game().score().nextGasMark(), 600);
  }
}

TEST_F(RowsTest, DuringARocketFlightEveryCoinRowHasCoinsAndNoFuelComes) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    firstRow(seed, 200, true);
    EXPECT_TRUE(gm().gasCanArray.empty());
    EXPECT_EQ(game().score().nextGasMark(), 600);  // the mark was used up
    EXPECT_TRUE(gm().rockets.empty());
    const Draws d(seed);
    if (gm().coins.empty()) continue;
    const int pattern = d.b == 0 ? 1 : d.b;
    EXPECT_EQ(coinCount(), 9 * static_cast<int>(lanesOf(pattern).size()));
  }
}

}  // namespace
}  // namespace hh
