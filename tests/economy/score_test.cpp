/*
 * Checks the saved coin and diamond totals, the fuel that burns as points are scored, and the
 * score marks at which a fuel can is due. The fixture leaves build() to each test, so a test can
 * fill the store first; close() followed by build() acts as a restart on the same saved values.
 */
#include "economy/score.hpp"

#include <gtest/gtest.h>

#include "support/game_fixture.hpp"

namespace hh {
namespace {

using test::GameFixture;

class ScoreTest : public GameFixture {
 protected:
  // Looked up at each call rather than kept, because a restart in mid-test replaces the game.
  Score& score() { return game().score(); }
};

TEST_F(ScoreTest, FirstStartGivesTenDiamondsOnce) {
  build();
  EXPECT_EQ(score().getTotalCoin(), 0);
  EXPECT_EQ(score().getTotalDiamonds(), 10);
  EXPECT_EQ(store().getInt("totalDiamonds", -1), 10);
  EXPECT_EQ(store().getString("appVersion", ""), "V2");
  close();
  build();
  EXPECT_EQ(score().getTotalDiamonds(), 10);
}

TEST_F(ScoreTest, AnyOtherDataVersionGetsTheGiftAndIsReplaced) {
  store().setString("appVersion", "V1");
  store().setInt("totalDiamonds", 3);
  store().setInt("totalCoin", 42);
  build();
  EXPECT_EQ(score().getTotalDiamonds(), 13);
  EXPECT_EQ(score().getTotalCoin(), 42);
  EXPECT_EQ(store().getString("appVersion", ""), "V2");
}

// The first-start gift counts here: 10 + 1 - 4 = 7 diamonds and 2 - 1 = 1 coin. The current coin
// count is not carried over the restart.
TEST_F(ScoreTest, TotalsAreSavedAtEveryChange) {
  build();
  score().AddCoin();
  score().AddCoin();
  score().AddDiamond();
  score().consumeDiamond(4);
  score().consumeCoin(1);
  close();
  build();
  EXPECT_EQ(score().getTotalCoin(), 1);
  EXPECT_EQ(score().getTotalDiamonds(), 7);
  EXPECT_EQ(score().getCurrentCoin(), 0);
}

// A unit burns only once the score is more than 20 points past the last burn, so a full tank of
// 100 lasts 100 * 21 = 2100 frames at a point a frame. The limit of 3000 ends the loop if the tank
// never empties.
TEST_F(ScoreTest, FuelBurnsOneUnitPer21PointsAndEmptiesLikeACrash) {
  build();
  gm().initGame();
  int frame = 0;
  int firstBurn = 0;
  while (!gm().collided() && frame < 3000) {
    score().addScore(1);
    score().frame();
    ++frame;
    if (!firstBurn && score().gasVal() < 100) firstBurn = frame;
  }
  EXPECT_EQ(firstBurn, 21);
  EXPECT_EQ(frame, 2100);
  EXPECT_EQ(score().gasVal(), 0);
  EXPECT_TRUE(gm().collided());
  EXPECT_TRUE(gm().gamePaused());  // a continue is offered, as after a crash
}

TEST_F(ScoreTest, ADifferenceEqualToThePointsPerUnitBurnsNothing) {
  build();
  score().addScore(20);
  score().frame();
  EXPECT_EQ(score().gasVal(), 100);
  score().addScore(1);
  score().frame();
  EXPECT_EQ(score().gasVal(), 99);
}

TEST_F(ScoreTest, TankIsHeldFullWhileTheRocketFlies) {
  build();
  for (int i = 0; i < 10; ++i) score().consumeGas();
  gm().enableRocket();
  score().addScore(1000);
  score().frame();
  EXPECT_EQ(score().gasVal(), 100);
}

// A mark counts as reached when the score equals it. The gaps between marks grow by 100, from 500
// (100 to 600) up to 4500 (98100 to 102600), and stay there. gasInterval() is the gap after the
// next mark, hence 600 while that mark is 600.
TEST_F(ScoreTest, FuelCanMarksFollowTheirSchedule) {
  build();
  score().setCurrentScore(99);
  EXPECT_FALSE(score().shouldGiveGas());
  score().setCurrentScore(100);
  EXPECT_TRUE(score().shouldGiveGas());
  EXPECT_EQ(score().nextGasMark(), 600);
  EXPECT_EQ(score().gasInterval(), 600);

  score().resetCurrentScore();
  std::vector<int> marks;
  for (int i = 0; i < 42; ++i) {
    marks.push_back(score().nextGasMark());
    score().setCurrentScore(score().nextGasMark());
    ASSERT_TRUE(score().shouldGiveGas());
  }
  EXPECT_EQ(std::vector<int>(marks.begin(), marks.begin() + 8),
            (std::vector<int>{100, 600, 1200, 1900, 2700, 3600, 4600, 5700}));
  EXPECT_EQ(marks[40], 98100);
  EXPECT_EQ(marks[41], 102600);
  EXPECT_EQ(score().gasInterval(), 4500);
}

// A true answer uses up its mark, so asking twice for the same row would spend two.
TEST_F(ScoreTest, SeveralMarksPassedBetweenRowsAreUsedOnePerRow) {
  build();
  score().setCurrentScore(1300);
  EXPECT_TRUE(score().shouldGiveGas());   // 100
  EXPECT_TRUE(score().shouldGiveGas());   // 600
  EXPECT_TRUE(score().shouldGiveGas());   // 1200
  EXPECT_FALSE(score().shouldGiveGas());  // 1900 not yet
}

}  // namespace
}  // namespace hh
