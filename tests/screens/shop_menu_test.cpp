#include <gtest/gtest.h>

#include <string>

#include "powers/power_up_manager.hpp"
#include "support/game_fixture.hpp"
#include "support/screen_view.hpp"

namespace hh {
namespace {

// The shop's three tracks differ only in their names.
struct Track {
  const char* button;
  const char* levelLabel;
  const char* priceLabel;
  const char* key;
  const char* fullMessage;
};
const Track kTracks[] = {
    {"gasUpgrade", "gasLevel", "gasValue", "gasLevel", "Your Gas Level is Full"},
    {"magnetUpgrade", "magnetLevel", "magnetValue", "magnetLevel", "Your Magnet Level is Full"},
    {"rocketUpgrade", "rocketLevel", "rocketValue", "rocketLevel", "Your Rocket Level is Full"},
};
constexpr const char* kNotEnough = "You don't have enough Coins";

class Shop : public test::GameFixture {
 protected:
  // A saved game with these coins and every track at this level, in the shop.
  void open(int coins, int level = 1) {
    store().setString("appVersion", "V2");
    store().setInt("totalCoin", coins);
    for (const Track& t : kTracks) store().setInt(t.key, level);
    build();
    ASSERT_TRUE(tap("shopButton"));
  }
  bool tap(std::string_view button) { return test::tap(scene(), button); }
  bool seen(std::string_view name) { return test::seen(scene(), name); }
  std::string text(std::string_view label) { return test::text(scene(), label); }
  // The coin label once its counting has settled.
  std::string settledCoins() {
    frames(70);
    return text("shopTotalCoin");
  }
};

class ShopTrack : public Shop, public ::testing::WithParamInterface<Track> {};

TEST_P(ShopTrack, AnExactPriceBuysAndLeavesNothing) {
  const Track& t = GetParam();
  open(500);
  EXPECT_EQ(text(t.levelLabel), "1/25");
  EXPECT_EQ(text(t.priceLabel), "500");
  ASSERT_TRUE(tap(t.button));
  EXPECT_EQ(text(t.levelLabel), "2/25");
  EXPECT_EQ(text(t.priceLabel), "1000");
  EXPECT_EQ(store().getInt(t.key, -1), 2);
  EXPECT_EQ(store().getInt("totalCoin", -1), 0);
  EXPECT_EQ(game().score().getTotalCoin(), 0);
  EXPECT_FALSE(seen("message"));
  EXPECT_EQ(settledCoins(), "0");
}

TEST_P(ShopTrack, OneCoinShortIsRefusedAndTakesNothing) {
  const Track& t = GetParam();
  open(499);
  ASSERT_TRUE(tap(t.button));
  EXPECT_TRUE(seen("message"));
  EXPECT_EQ(text("msgtext"), kNotEnough);
  EXPECT_EQ(text(t.levelLabel), "1/25");
  EXPECT_EQ(store().getInt(t.key, -1), 1);
  EXPECT_EQ(store().getInt("totalCoin", -1), 499);
  EXPECT_EQ(settledCoins(), "499");
}

TEST_P(ShopTrack, TheTopLevelShowsMaxAndRefusesWithItsFullMessage) {
  const Track& t = GetParam();
  open(100000, 25);
  EXPECT_EQ(text(t.levelLabel), "25/25");
  EXPECT_EQ(text(t.priceLabel), "MAX");
  ASSERT_TRUE(tap(t.button));
  EXPECT_TRUE(seen("message"));
  EXPECT_EQ(text("msgtext"), t.fullMessage);
  EXPECT_EQ(store().getInt("totalCoin", -1), 100000);
  EXPECT_EQ(store().getInt(t.key, -1), 25);
}

TEST_P(ShopTrack, BuyingTheLastLevelTurnsTheRowToMaxAtOnce) {
  const Track& t = GetParam();
  open(20000, 24);
  EXPECT_EQ(text(t.priceLabel), "20000");
  ASSERT_TRUE(tap(t.button));
  EXPECT_EQ(text(t.levelLabel), "25/25");
  EXPECT_EQ(text(t.priceLabel), "MAX");
  EXPECT_EQ(store().getInt("totalCoin", -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Tracks, ShopTrack, ::testing::ValuesIn(kTracks),
                         [](const auto& track) { return std::string(track.param.key); });

TEST_F(Shop, OpensAndClosesWithItsLogLines) {
  open(0);
  const auto lines = scene().log().take();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const Log::Line& l) { return l.text == "Shop"; }));
  EXPECT_TRUE(seen("shopMenu"));
  EXPECT_FALSE(seen("mainMenu"));
  ASSERT_TRUE(tap("CloseButton"));
  EXPECT_EQ(scene().log().take().back().text, "Closing Shop");
  EXPECT_FALSE(seen("shopMenu"));
  EXPECT_TRUE(seen("mainMenu"));
}

// The shop charges the one coin ledger: the lowered total is there at the
// next opening and after a run, and coins from a run show in the shop.
TEST_F(Shop, TotalsAreReadAgainAtEveryOpening) {
  open(1200);
  tap("gasUpgrade");
  tap("CloseButton");
  tap("shopButton");
  EXPECT_EQ(text("shopTotalCoin"), "700");
  tap("CloseButton");

  gm().initGame();
  frames(5);
  game().score().AddCoin();
  game().score().AddDiamond();
  gm().GameEnd();
  tap("homeButton");
  tap("shopButton");
  EXPECT_EQ(text("shopTotalCoin"), "701");
  EXPECT_EQ(text("shopTotalDiamonds"), "1");
  EXPECT_EQ(game().score().getTotalCoin(), 701);
}

// Every message starts its own one-second timer and whichever runs out
// first hides the box.
TEST_F(Shop, ASecondMessageChangesTheTextButTheFirstTimerHidesTheBox) {
  store().setInt("magnetLevel", 25);
  build();
  tap("shopButton");
  tap("gasUpgrade");
  EXPECT_EQ(text("msgtext"), kNotEnough);
  frames(30);
  tap("magnetUpgrade");
  EXPECT_EQ(text("msgtext"), "Your Magnet Level is Full");
  frames(28);
  EXPECT_TRUE(seen("message"));
  frames(3);
  EXPECT_FALSE(seen("message"));
}

// The label counts from the old total towards the new one, one frame behind
// the time, truncated towards zero; two purchases close together settle on
// the final total.
TEST_F(Shop, CoinCountingLagsAFrameAndSettlesOnTheFinalTotal) {
  open(1500);
  tap("gasUpgrade");
  EXPECT_EQ(text("shopTotalCoin"), "1500");
  frames(1);
  EXPECT_EQ(text("shopTotalCoin"), "1500");
  frames(1);
  EXPECT_EQ(text("shopTotalCoin"), "1491");  // 1500 - 500/60, truncated
  frames(8);
  tap("magnetUpgrade");
  frames(50);
  EXPECT_NE(text("shopTotalCoin"), "500");  // the second count is still going
  EXPECT_EQ(settledCoins(), "500");
  EXPECT_EQ(store().getInt("totalCoin", -1), 500);
}

}  // namespace
}  // namespace hh
