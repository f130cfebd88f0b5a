#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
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
  bool ended() { return endings() > 0; }
  // How many times "Ended" was reported since the last look.
  long endings() {
    const std::vector<std::string> items = game().analytics().takeReported();
    return std::count(items.begin(), items.end(), "Ended");
  }
  // The car runs into traffic, as it must for what follows.
  void crash() {
    ASSERT_TRUE(crashIntoTraffic()) << "no traffic came";
    ASSERT_TRUE(seen("continueBox"));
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

// From a total at the largest saved number, 31 paid continues spend it all;
// the price then stays at that number, and a tap can only be refused.
TEST_F(ContinueOffer, ThePriceStopsAtTheLargestNumberAndAPaymentNeverRaisesTheTotal) {
  start(INT_MAX);
  long long price = 1;
  for (int paid = 0; paid < 31; ++paid, price *= 2) {
    crash();
    ASSERT_EQ(text("diamondValue"), std::to_string(price));
    const int before = game().score().getTotalDiamonds();
    ASSERT_TRUE(tap("continueButton"));
    ASSERT_EQ(game().score().getTotalDiamonds(), before - price) << paid;
  }
  EXPECT_EQ(game().score().getTotalDiamonds(), 0);
  crash();
  EXPECT_EQ(text("diamondValue"), "2147483647");
  EXPECT_EQ(hud().continuePrice(), INT_MAX);
  ASSERT_TRUE(tap("continueButton"));
  EXPECT_TRUE(seen("nodiamond"));
  EXPECT_TRUE(gm().collided());
  EXPECT_EQ(game().score().getTotalDiamonds(), 0);
  EXPECT_EQ(store().getInt("totalDiamonds", -1), 0);
}

// An offer belongs to its run: going home or beginning a run ends it where
// it stands, with no game over and the price kept, whatever the player does
// next.
TEST_F(ContinueOffer, AnOfferEndsWithItsRun) {
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* screen;  // the one canvas shown 200 frames later
    bool intro;          // a run started from the menu, after the intro
  };
  const std::vector<Case> cases{
      {"pause, home", [&] { tap("pauseButton"), tap("homeButton"); }, "mainMenu", false},
      {"pause, home, shop", [&] { tap("pauseButton"), tap("homeButton"), tap("shopButton"); }, "shopMenu", false},
      {"pause, home, start", [&] { tap("pauseButton"), tap("homeButton"), tap("startButton"); }, "gameMenu", true},
      {"a run begun anew", [&] { gm().initGame(); }, "gameMenu", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    close();
    start(1);
    crash();
    ASSERT_TRUE(tap("continueButton"));  // the last diamond: the next offer asks 2
    crash();
    ASSERT_TRUE(tap("continueButton"));  // too few
    ASSERT_TRUE(seen("nodiamond"));
    endings();

    c.act();
    EXPECT_FLOAT_EQ(hud().offerTimer(), 2.0f);
    EXPECT_FALSE(hud().continueBox.activeSelf());
    EXPECT_FALSE(hud().nodiamond.activeSelf());
    EXPECT_EQ(hud().continuePrice(), 2);
    EXPECT_EQ(text("diamondValue"), "2");
    // No game over turns up meanwhile, so there is no New Game to press.
    for (int f = 0; f < 200; ++f) {
      frames(1);
      ASSERT_FALSE(seen("playButton")) << f;
    }
    EXPECT_EQ(endings(), 0);
    for (const char* canvas : {"mainMenu", "shopMenu", "gameMenu", "pauseMenu"})
      EXPECT_EQ(seen(canvas), std::string_view(canvas) == c.screen) << canvas;
    if (c.intro) {
      EXPECT_TRUE(gm().gameStarted());
      EXPECT_EQ(gm().mainCamera.position(), glm::vec3(0, 10, -14));
    }
  }
}

// Behind the pause screen the offer runs on, and when it runs out the
// game-over layout takes the pause layout's place; it ends the run once.
TEST_F(ContinueOffer, AnOfferLeftBehindThePauseScreenRunsOutThere) {
  start(0);
  crash();
  frames(10);
  ASSERT_TRUE(tap("pauseButton"));
  endings();
  frames(90);
  EXPECT_TRUE(seen("resumeButton"));
  EXPECT_EQ(endings(), 0);
  frames(1);
  EXPECT_EQ(endings(), 1);
  EXPECT_TRUE(seen("pauseMenu"));
  EXPECT_TRUE(seen("playButton"));
  EXPECT_TRUE(seen("gameOverImage"));
  EXPECT_FALSE(seen("resumeButton"));
  frames(200);
  EXPECT_EQ(endings(), 0);
}

}  // namespace
}  // namespace hh
