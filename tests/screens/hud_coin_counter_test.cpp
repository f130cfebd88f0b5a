#include <gtest/gtest.h>

#include <functional>

#include "support/game_fixture.hpp"
#include "support/screen_view.hpp"

namespace hh {
namespace {

// The HUD's coin counter shows the coins of the run on screen: a new run,
// however it is begun, shows none, even after a run that took some.
class HudCoinCounter : public test::GameFixture {
 protected:
  bool tap(std::string_view button) { return test::tap(scene(), button); }
  void startRun() {
    ASSERT_TRUE(tap("startButton"));
    for (int f = 0; f < 400 && !gm().gameStarted(); ++f) frames(1);
    ASSERT_TRUE(gm().gameStarted());
  }
  // A run that takes nine coins and ends with its offer run out.
  void runTakingNineCoins() {
    startRun();
    for (int i = 0; i < 9; ++i) game().score().AddCoin();
    ASSERT_EQ(test::text(scene(), "coinText"), "000009");
    gm().gameCollided();
    frames(101);
    ASSERT_TRUE(test::seen(scene(), "playButton"));
  }
};

TEST_F(HudCoinCounter, ANewRunShowsNoCoinsBeforeItTakesOne) {
  struct Case {
    const char* how;
    std::function<void()> begin;
  };
  const Case cases[] = {
      {"new game from the game-over screen", [&] { ASSERT_TRUE(tap("playButton")); }},
      {"home, then Start and the intro",
       [&] {
         ASSERT_TRUE(tap("homeButton"));
         startRun();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    build();
    runTakingNineCoins();
    c.begin();
    ASSERT_TRUE(gm().gameStarted());
    EXPECT_EQ(game().score().getCurrentCoin(), 0);
    EXPECT_EQ(test::text(scene(), "coinText"), "000000");
    game().score().AddCoin();
    EXPECT_EQ(test::text(scene(), "coinText"), "000001");
  }
}

}  // namespace
}  // namespace hh
