#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/analytics_manager.hpp"
#include "support/game_fixture.hpp"
#include "support/screen_view.hpp"

namespace hh {
namespace {

class ContinueOffer : public test::GameFixture {
 protected:
  // A saved game of this data version (no welcome gift) with these diamonds.
  void start(int diamonds) {
    store().setString("appVersion", "V2");
    store().setInt("totalDiamonds", diamonds);
    build();
    gm().initGame();
    frames(2);
  }
  bool tap(std::string_view button) { return test::tap(scene(), button); }
  bool seen(std::string_view name) { return test::seen(scene(), name); }
  std::string text(std::string_view label) { return test::text(scene(), label); }
  bool ended() {
    for (const std::string& item : game().analytics().takeReported())
      if (item == "Ended") return true;
    return false;
  }
  // The car touches the first traffic car on the road, once there is one.
  void crash() {
    for (int f = 0; f < 600; ++f) {
      for (const GameManager::BotRow& row : gm().bots)
        for (GameObject o : row)
          if (o.name() == "botCar") {
            game().car().onContact(o);
            ASSERT_TRUE(seen("continueBox"));
            return;
          }
      frames(1);
    }
    FAIL() << "no traffic came";
  }
  GameMenu& hud() { return game().gameMenu(); }
};

TEST_F(ContinueOffer, RunsOutAfter101FrameStepsAndThePriceGoesBackToOne) {
  start(10);
  crash();
  tap("continueButton");  // price 1
  crash();
  EXPECT_EQ(text("diamondValue"), "2");
  EXPECT_EQ(text("totalDiamonds"), "9");
  EXPECT_FLOAT_EQ(hud().continueSlider->value, 0.0f);
  game().analytics().takeReported();

  frames(100);
  EXPECT_TRUE(seen("continueBox"));
  EXPECT_FALSE(ended());
  EXPECT_FALSE(seen("pauseMenu"));
  EXPECT_LT(hud().offerTimer(), 1.0f);
  frames(1);
  EXPECT_TRUE(ended());
  EXPECT_FALSE(seen("continueBox"));
  EXPECT_TRUE(seen("playButton"));
  EXPECT_EQ(hud().continuePrice(), 1);
  EXPECT_EQ(text("diamondValue"), "1");
  EXPECT_FLOAT_EQ(hud().offerTimer(), 2.0f);
  EXPECT_EQ(game().score().getTotalDiamonds(), 9);
}

// Each paid continue doubles the price of the next; the run goes on from
// where it was, the tank full again.
TEST_F(ContinueOffer, PaidContinuesCost1Then2Then4) {
  start(7);
  struct Paid {
    int price, left;
  };
  for (const Paid p : {Paid{1, 6}, Paid{2, 4}, Paid{4, 0}}) {
    SCOPED_TRACE(p.price);
    crash();
    EXPECT_EQ(text("diamondValue"), std::to_string(p.price));
    const int score = game().score().getCurrentScore();
    game().score().consumeGas();
    ASSERT_TRUE(tap("continueButton"));
    EXPECT_FALSE(seen("continueBox"));
    EXPECT_FALSE(gm().collided());
    EXPECT_FALSE(gm().gamePaused());
    EXPECT_EQ(game().score().getTotalDiamonds(), p.left);
    EXPECT_EQ(store().getInt("totalDiamonds", -1), p.left);
    EXPECT_EQ(game().score().gasVal(), 100);
    EXPECT_EQ(game().score().getCurrentScore(), score);
    EXPECT_EQ(text("diamondValue"), std::to_string(p.price * 2));
    EXPECT_FALSE(ended());
  }
}

TEST_F(ContinueOffer, TooFewDiamondsShowTheMessageForASecondWhileTheOfferGoesOn) {
  start(0);
  crash();
  frames(10);
  ASSERT_TRUE(tap("continueButton"));
  EXPECT_TRUE(seen("nodiamond"));
  EXPECT_TRUE(gm().collided());
  EXPECT_EQ(game().score().getTotalDiamonds(), 0);
  frames(30);
  ASSERT_TRUE(tap("continueButton"));  // a second timer; the first still hides it
  frames(28);
  EXPECT_TRUE(seen("nodiamond"));
  frames(3);
  EXPECT_FALSE(seen("nodiamond"));
  EXPECT_TRUE(seen("continueBox"));
  frames(101 - 10 - 30 - 31 - 1);
  EXPECT_FALSE(ended());
  frames(1);
  EXPECT_TRUE(ended());
  EXPECT_EQ(hud().continuePrice(), 1);
}

// Only an offer that runs out gives the price back to 1: home from the pause
// screen and a new run keep the doubled price.
TEST_F(ContinueOffer, APaidPriceOutlivesHomeAndANewRun) {
  start(10);
  crash();
  tap("continueButton");
  frames(2);
  tap("pauseButton");
  tap("homeButton");
  ASSERT_TRUE(tap("startButton"));
  while (!gm().gameStarted()) frames(1);
  crash();
  EXPECT_EQ(text("diamondValue"), "2");
  EXPECT_EQ(hud().continuePrice(), 2);
}

}  // namespace
}  // namespace hh
