// The soak's and the monkey's checker names each kind of broken state.
#include "app/soak_invariants.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "support/game_fixture.hpp"

namespace hh {
namespace {

class SoakInvariantsTest : public test::GameFixture {};

TEST_F(SoakInvariantsTest, NamesTheRuleEachBrokenStateBreaks) {
  struct Case {
    const char* invariant;
    // Takes the store as well, since some cases change only a saved value and leave the running
    // game as it was.
    std::function<void(GameScene&, Store&)> breakIt;
  };
  // The first case copies the front row until there are six, one past the limit. The swap leaves
  // every object alive and upsets only the order by age.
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
    // A fresh game for each case, so that one case's damage cannot show up in the next.
    GameScene& game = build();
    gm().initGame();
    // Far enough into the run for two rows, with no manoeuvre running.
    frames(80);
    // With a single row, front and back would be the same and the swap would break nothing.
    ASSERT_GE(gm().bots.size(), 2u);
    SoakInvariants invariants(game, store());
    // The state must pass first, so that the breach found below comes from breakIt alone. No frame
    // runs between the two checks.
    ASSERT_EQ(invariants.afterFrame(), std::nullopt);
    c.breakIt(game, store());
    const std::optional<Breach> breach = invariants.afterFrame();
    // Stops here when nothing was found, as the next line reads through the optional.
    ASSERT_TRUE(breach.has_value());
    EXPECT_EQ(breach->invariant, c.invariant) << breach->detail;
    close();
  }
}

}  // namespace
}  // namespace hh
