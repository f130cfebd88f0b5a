/*
 * Checks where coins and diamonds are placed, when they are raised, how they are numbered and how
 * many random draws that uses. The fixture builds a game before each test. To predict a random
 * choice, the tests copy the scene's generator before calling the manager and draw from the copy,
 * because the call itself moves the real generator on. Coin numbers run on from call to call, so a
 * test resets them or compares with the number before.
 */
#include "collectibles/coin_manager.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>

#include "support/game_fixture.hpp"

namespace hh {
namespace {

class CoinManagerTest : public test::GameFixture {
 protected:
  void SetUp() override { build(); }
  CoinManager& coins() { return game().coinManager(); }
  // The draw the scene's generator will give next, without taking it.
  int nextDraw() {
    // A copy, so drawing from it leaves the scene's generator where it was; drawing from the real
    // one would use up the number the next row should get.
    Random twin = scene().random();
    return twin.range(0, 2);
  }
  // True when the scene's generator is where twin is: the same draws follow.
  bool inStep(Random& twin) { return scene().random().range(0, 1 << 30) == twin.range(0, 1 << 30); }
};

void expectAt(GameObject o, glm::vec3 p) {
  EXPECT_NEAR(o.position().x, p.x, 1e-4f);
  EXPECT_NEAR(o.position().y, p.y, 1e-4f);
  EXPECT_NEAR(o.position().z, p.z, 1e-4f);
}

TEST_F(CoinManagerTest, OrientationFollowsTheTrafficAndDrawsOnceEveryCall) {
  struct Row {
    int car;
    int coin;
    bool drawn;  // false: always raised
  };
  const Row rows[] = {
      {0, 0, true},   {0, 2, true},   // an empty road
      {1, 2, true},   {1, 3, true},  {1, 6, true},   // traffic on the left
      {1, 1, false},  {1, 4, false},                 // ... and a pickup beside it
      {2, 1, true},   {2, 2, false}, {3, 4, true},  {3, 3, false},
      {4, 3, true},   {4, 1, false}, {5, 2, true},  {5, 1, false},
      {6, 1, true},   {6, 3, false},
      {7, 0, false},  {7, 2, false},  // a full traffic row
      {-1, 1, false}, {8, 2, false},  // not traffic patterns at all
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "car " << row.car << " coin " << row.coin);
    Random twin = scene().random();
    const int got = coins().coinOrientation(row.car, row.coin);
    const int draw = twin.range(0, 2);
    // 1 means raised and 0 flat. A row that must be raised ignores the draw's value: car 7 with
    // coin 0 gives 1 even when the twin draws 0.
    EXPECT_EQ(got, row.drawn ? draw : 1);
    // The twin has drawn once by now, so the two agree only if the call drew once as well, even
    // where its answer was fixed.
    EXPECT_TRUE(inStep(twin)) << "not exactly one draw";
  }

  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(coins().coinOrientation(1, 2));
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

TEST_F(CoinManagerTest, ARowIsAnArcOfNineCoinsPerLane) {
  constexpr float kHeight[] = {0, 0.5f, 0.7f, 0.9f, 1, 0.9f, 0.7f, 0.5f, 0};
  constexpr float kAlong[] = {-1, -0.75f, -0.5f, -0.25f, 0, 0.25f, 0.5f, 0.75f, 1};
  struct Row {
    int car;
    int coin;
    float speed;
    std::vector<float> xs;
    bool drawn;
  };
  // Traffic on the left and coins on the left and centre: the left coins
  // are beside the traffic, so the whole row is raised.
  const Row rows[] = {{1, 4, 15.0f, {-4.5f, 0.0f}, false}, {0, 5, 20.0f, {-4.5f, 4.5f}, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "car " << row.car << " coin " << row.coin);
    // Peeked before getCoins, which uses this draw up. A draw of 0 lays the row flat on the road;
    // otherwise the arc peaks at 7.
    const float a = row.drawn && nextDraw() == 0 ? 0.0f : 7.0f;
    const auto made = coins().getCoins(row.car, row.coin, row.speed);
    ASSERT_EQ(made.size(), 9 * row.xs.size());
    for (std::size_t lane = 0; lane < row.xs.size(); ++lane)
      for (std::size_t k = 0; k < 9; ++k) {
        // Coins come lane by lane, nine to a lane, so index 9 is the first coin of the second
        // lane.
        const GameObject c = made[lane * 9 + k];
        SCOPED_TRACE(::testing::Message() << "lane " << lane << " coin " << k);
        // The row's length grows with speed: at 20 it runs from 150 - 20 = 130 to 170, at 15 from
        // 135 to 165.
        expectAt(c, {row.xs[lane], kHeight[k] * a, 150.0f + kAlong[k] * row.speed});
        EXPECT_EQ(c.tag(), "Coin");
        EXPECT_TRUE(c.activeSelf());
      }
  }
  EXPECT_FALSE(game().objects().coin.activeSelf());

  // The worked example, written out.
  const auto first = coins().getCoins(1, 4, 15.0f);
  const float z[] = {135, 138.75f, 142.5f, 146.25f, 150, 153.75f, 157.5f, 161.25f, 165};
  const float y[] = {0, 3.5f, 4.9f, 6.3f, 7, 6.3f, 4.9f, 3.5f, 0};
  for (std::size_t k = 0; k < 9; ++k) expectAt(first[k], {-4.5f, y[k], z[k]});
  for (std::size_t k = 0; k < 9; ++k) expectAt(first[9 + k], {0.0f, y[k], z[k]});
}

// After the reset the first row takes C0 to C8. The diamond uses up 9 although its name carries no
// number, so the next row starts at C10.
TEST_F(CoinManagerTest, CoinsAreNumberedInOrderAndADiamondTakesANumber) {
  coins().resetCoinTag();
  const auto row = coins().getCoins(7, 1, 15.0f);
  ASSERT_EQ(row.size(), 9u);
  for (std::size_t k = 0; k < row.size(); ++k) EXPECT_EQ(row[k].name(), fmt::format("C{}", k));

  const GameObject diamond = coins().getDiamond(7, 2);
  EXPECT_EQ(diamond.name(), "Diamond");
  EXPECT_TRUE(diamond.activeSelf());
  EXPECT_FALSE(game().objects().diamond.activeSelf());
  expectAt(diamond, {0.0f, 7.0f, 150.0f});

  const auto after = coins().getCoins(7, 3, 15.0f);
  EXPECT_EQ(after.front().name(), "C10");
  EXPECT_EQ(after.back().name(), "C18");
  EXPECT_EQ(coins().nextCoinNumber(), 19);
}

// Coin pattern 0 still costs one draw, which keeps later random choices in step, but it takes no
// coin number.
TEST_F(CoinManagerTest, AnEmptyRowIsOnePlaceholderThatStillDraws) {
  const int before = coins().nextCoinNumber();
  Random twin = scene().random();
  const auto row = coins().getCoins(3, 0, 15.0f);
  twin.range(0, 2);
  EXPECT_TRUE(inStep(twin));

  ASSERT_EQ(row.size(), 1u);
  const GameObject placeholder = row.front();
  EXPECT_FALSE(placeholder.missing());
  expectAt(placeholder, {0.0f, 0.0f, 0.0f});
  EXPECT_EQ(placeholder.tag(), "");
  EXPECT_EQ(placeholder.model(), nullptr);
  EXPECT_FALSE(placeholder.hasBody());
  EXPECT_EQ(coins().nextCoinNumber(), before);
}

}  // namespace
}  // namespace hh
