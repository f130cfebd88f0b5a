// The soak's and the monkey's checker names each kind of broken state.
#include "players/soak_invariants.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "support/game_fixture.hpp"
#include "support/screen_view.hpp"

namespace hh {
namespace {

class SoakInvariantsTest : public test::GameFixture {};

TEST_F(SoakInvariantsTest, NamesTheRuleEachBrokenStateBreaks) {
  struct Case {
    const char* invariant;
    std::function<void(GameScene&, Store&)> breakIt;
  };
  // The text must match the checker's own name for the rule exactly. Two cases share one name
  // because a destroyed object left in a list and rows out of order break the same rule.
  const Case cases[] = {
      {"at most 5 bot rows",
       [](GameScene& g, Store&) {
         while (g.gameManager().bots.size() <= 5) g.gameManager().bots.push_back(g.gameManager().bots.front());
       }},
      {"every list oldest first and free of destroyed objects",
       [](GameScene& g, Store&) { g.scene().destroy(g.gameManager().bots.front()[0]); }},
      {"every list oldest first and free of destroyed objects",
       [](GameScene& g, Store&) { std::swap(g.gameManager().bots.front(), g.gameManager().bots.back()); }},
      {"no NaN anywhere",
       [](GameScene& g, Store&) {
         g.gameManager().bots.front()[0].setPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
       }},
      {"the car within 0.05 of its lane line", [](GameScene& g, Store&) { g.gameManager().carObj.setPosition({0.3f, 0, 0}); }},
      {"the car on or above the road", [](GameScene& g, Store&) { g.gameManager().carObj.setPosition({0, -1.5f, 0}); }},
      {"the saved totals equal to what was earned and spent", [](GameScene&, Store& s) { s.setInt("totalCoin", 99); }},
      {"the saved levels equal to the game's", [](GameScene&, Store& s) { s.setInt("magnetLevel", 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.invariant);
    // Each case gets a game of its own, since the damage is never repaired.
    GameScene& game = build();
    gm().initGame();
    // Far enough into the run for two rows, with no manoeuvre running.
    frames(80);
    // The case that swaps the first and last rows needs two of them; with a single row the swap
    // would change nothing.
    ASSERT_GE(gm().bots.size(), 2u);
    SoakInvariants invariants(game, store());
    // The run must pass before it is damaged, or the breach found below could have another cause.
    ASSERT_EQ(invariants.afterFrame(), std::nullopt);
    // No frame runs between the damage and the check, so the game has no chance to move the car
    // back or tidy its lists.
    c.breakIt(game, store());
    const std::optional<Breach> breach = invariants.afterFrame();
    ASSERT_TRUE(breach.has_value());
    EXPECT_EQ(breach->invariant, c.invariant) << breach->detail;
    close();
  }
}

// What a purchase or a continue takes is read off the game, and what a run
// earns off its own count; any other change of a total is a breach.
TEST_F(SoakInvariantsTest, ChargesOnlyWhatTheShopAndTheContinueOfferAsk) {
  // Home is before any run, Run is during one, and Offer is after a collision, when the continue
  // button can be tapped.
  enum class At { Home, Run, Offer };
  struct Case {
    const char* what;
    At at;
    std::function<void(GameScene&)> act;
    bool breaks;
  };
  // A failed ASSERT leaves just this lambda; the checks after the call still run.
  const auto buyGas = [](GameScene& g) {
    ASSERT_TRUE(test::tap(g.scene(), "shopButton"));
    ASSERT_TRUE(test::tap(g.scene(), "gasUpgrade"));
  };
  // The reset wipes the run's own count before the checker looks, so the coin can no longer be
  // read from it. What remains to vouch for the coin is that a row has gone from the road.
  const auto coinAsANewRunStarts = [](bool offTheRoad) {
    return [offTheRoad](GameScene& g) {
      if (offTheRoad) g.gameManager().deleteCoinRow();
      g.score().AddCoin();
      g.score().resetCurrentCoin();
    };
  };
  const Case cases[] = {
      {"a level bought in the shop", At::Home, buyGas, false},
      {"a continue paid", At::Offer, [](GameScene& g) { ASSERT_TRUE(test::tap(g.scene(), "continueButton")); }, false},
      {"a coin taken as a new run starts", At::Run, coinAsANewRunStarts(true), false},
      {"a coin with none off the road as a new run starts", At::Run, coinAsANewRunStarts(false), true},
      {"coins taken with no level bought", At::Offer, [](GameScene& g) { g.score().consumeCoin(500); }, true},
      {"a level given for nothing", At::Offer, [](GameScene& g) { g.powerUpManager().increaseGasLevel(); }, true},
      {"diamonds taken with no continue", At::Offer, [](GameScene& g) { g.score().consumeDiamond(1); }, true},
      {"a diamond with none off the road", At::Offer, [](GameScene& g) { g.score().AddDiamond(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written again for each case, before build(), because the store outlives the game and an
    // earlier case may have spent from it.
    store().setInt("totalCoin", 1000);
    store().setInt("totalDiamonds", 5);
    GameScene& game = build();
    if (c.at != At::Home) {
      gm().initGame();
      frames(5);
      // Taking a coin row off the road needs one to be there.
      ASSERT_FALSE(gm().coins.empty());
    }
    if (c.at == At::Offer) gm().gameCollided();
    SoakInvariants invariants(game, store());
    ASSERT_EQ(invariants.afterFrame(), std::nullopt);
    c.act(game);
    const std::optional<Breach> breach = invariants.afterFrame();
    if (c.breaks) {
      ASSERT_TRUE(breach.has_value());
      EXPECT_EQ(breach->invariant, "the saved totals equal to what was earned and spent");
    } else {
      // The detail is read only if the expectation fails, and then there is a breach to read it
      // from.
      EXPECT_EQ(breach, std::nullopt) << breach->detail;
    }
    close();
  }
}

}  // namespace
}  // namespace hh
