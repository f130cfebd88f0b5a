/*
 * Checks how a run's pickups, coins and bots scroll towards the player and leave the world at z =
 * -30. Each test clones templates into the scene, puts the handles straight into the game
 * manager's lists, then steps frames or calls the removal methods and looks at what is left. List
 * order matters, since removal works from the front.
 */
#include <gtest/gtest.h>

#include "support/bullet_game_fixture.hpp"

namespace hh {
namespace {

using test::BulletGameFixture;

// A halted run with hand-placed pickups: frames move nothing until resumed.
class WorldTest : public BulletGameFixture {
 protected:
  void SetUp() override {
    build({1, 0.02f});
    gm().initGame();
    gm().carObj.setActive(false);
  }
  GameObject place(GameObject tmpl, glm::vec3 at) {
    GameObject o = scene().clone(tmpl, at, glm::quat{1, 0, 0, 0});
    o.setActive(true);
    return o;
  }
  GameObject coinAt(float z, const std::string& name) {
    GameObject c = place(game().objects().coin, {0, 0, z});
    c.setName(name);
    c.setTag("Coin");
    return c;
  }
};

TEST_F(WorldTest, ObjectsMoveFourTimesSpeedUntilTheLine) {
  const SceneObjects& o = game().objects();
  GameObject ahead = place(o.diamond, {0, 0, -29.99f});
  GameObject atLine = place(o.diamond, {4.5f, 0, -30});
  GameObject far = place(o.magnet, {0, 0, 100});
  // atLine goes first because removal takes the front entry. ahead starts 0.01 short of the line,
  // so it still gets its full 0.8 step, to -30.79.
  gm().diamonds = {atLine, ahead};
  gm().magnets = {far};
  frames(1);
  EXPECT_NEAR(ahead.position().z, -29.99f - 0.8f, 1e-4);
  EXPECT_NEAR(far.position().z, 99.2f, 1e-4);
  EXPECT_TRUE(atLine.missing());  // not moved, and removed as the front entry
}

TEST_F(WorldTest, CoinRowWaitsForItsLastCoin) {
  GameObject passed = coinAt(-30, "C1");
  GameObject last = coinAt(-29.0f, "C2");
  // The row's last coin decides: -29 becomes -29.8, still short of -30, so both stay. The second
  // frame takes it past the line and the whole row goes.
  gm().coins = {{passed, last}};
  frames(1);
  EXPECT_EQ(passed.position().z, -30);
  EXPECT_NEAR(last.position().z, -29.8f, 1e-4);
  EXPECT_EQ(gm().coins.front().front(), passed);
  frames(1);
  EXPECT_TRUE(passed.missing());
  EXPECT_TRUE(last.missing());
}

TEST_F(WorldTest, CollectingCoinsByName) {
  GameObject a = coinAt(50, "C0"), b = coinAt(51, "C1"), c = coinAt(80, "C2");
  gm().coins = {{a, b}, {c}};
  // A name that no row holds changes nothing.
  gm().deleteCoin("C9");
  EXPECT_EQ(gm().coins.size(), 2u);
  gm().deleteCoin("C1");
  EXPECT_TRUE(b.missing());
  ASSERT_EQ(gm().coins[0].size(), 1u);
  gm().deleteCoin("C0");
  ASSERT_EQ(gm().coins.size(), 1u);  // the emptied row went at once
  EXPECT_EQ(gm().coins[0][0], c);
}

TEST_F(WorldTest, FrontRemovalTakesTheOldestWhoeverAsks) {
  GameObject older = place(game().objects().diamond, {0, 0, -10});
  GameObject touched = place(game().objects().diamond, {0, 0, 40});
  older.setName("Diamond");
  touched.setName("Diamond");
  gm().diamonds = {older, touched};
  // Touching the second diamond removes the first: the contact drops the front entry, not the
  // object it was given.
  game().car().onContact(touched);
  EXPECT_TRUE(older.missing());
  EXPECT_FALSE(touched.missing());
  gm().deleteGasCan();  // empty lists are fine
  gm().deleteRocket();
}

TEST_F(WorldTest, RemovingARowKeepsTheTutorialRowIndexAtZero) {
  frames(1);
  ASSERT_EQ(gm().bots.size(), 1u);
  // Slots are handles, so moving the copy moves the bot itself. At -31 the row is past the line
  // and due for removal in the next frame.
  for (GameObject slot : gm().bots[0])
    if (!slot.missing()) slot.setPosition({slot.position().x, 0, -31});
  frames(1);
  EXPECT_EQ(game().tutorial().checkBot, 0);
}

}  // namespace
}  // namespace hh
