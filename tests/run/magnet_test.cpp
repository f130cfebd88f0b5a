#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "support/bullet_game_fixture.hpp"

namespace hh {
namespace {

using test::BulletGameFixture;

// A halted run: only the magnet's pull moves coins, called through the frame
// step's power steps once the run goes on.
class MagnetTest : public BulletGameFixture {
 protected:
  void SetUp() override {
    build({1, 0.02f});
    gm().initGame();
    gm().carObj.setActive(false);
    gm().carObj.setPosition({0, 0, 0});
  }
  GameObject coinAt(glm::vec3 at) {
    GameObject c = scene().clone(game().objects().coin, at, glm::quat{1, 0, 0, 0});
    c.setTag("Coin");
    c.setActive(true);
    gm().coins.push_back({c});
    return c;
  }
};

TEST_F(MagnetTest, PullsOnlyWithinReachFasterWhenNearer) {
  gm().isMagnetEnabled = true;
  // Each coin first moves 0.8 along -z with the road, to z = 0 beside the car.
  GameObject edge = coinAt({30, 40, 0.8f});    // exactly 50 away
  GameObject inside = coinAt({0, 40, 0.8f});   // 40 away
  GameObject near = coinAt({0.3f, 0.4f, 0.8f});  // 0.5 away
  scene().frame();
  EXPECT_NEAR(edge.position().x, 30, 1e-5);
  EXPECT_NEAR(edge.position().y, 40, 1e-5);
  // (50 - 40) * 0.02 * 5 = 1 unit towards the car.
  EXPECT_NEAR(inside.position().y, 39, 1e-4);
  // Nearer than its step: lands exactly on the car.
  EXPECT_EQ(near.position(), gm().carObj.position());
}

TEST_F(MagnetTest, RocketPullsTooAndBothPullTwice) {
  GameObject c = coinAt({4.5f, 7, 30.8f});
  gm().isRocketEnabled = true;
  scene().frame();
  const glm::vec3 car = gm().carObj.position();
  EXPECT_EQ(car.y, 7);  // held at flight height
  const float once = glm::distance(c.position(), car);

  gm().isMagnetEnabled = true;
  GameObject d = coinAt({4.5f, 7, 30.8f + 0.8f});
  scene().frame();
  const float twice = glm::distance(d.position(), gm().carObj.position());
  EXPECT_LT(twice, once);
}

TEST_F(MagnetTest, LeavesOtherPickupsAlone) {
  gm().isMagnetEnabled = true;
  GameObject diamond = scene().clone(game().objects().diamond, {0, 0, 10.8f}, glm::quat{1, 0, 0, 0});
  diamond.setActive(true);
  gm().diamonds.push_back(diamond);
  scene().frame();
  EXPECT_EQ(diamond.position(), glm::vec3(0, 0, 10));
}

TEST_F(MagnetTest, ACrashEndsBothPowers) {
  gm().enableMagnet();
  game().powerUpManager().EnablePowerMagnet();
  gm().enableRocket();
  game().powerUpManager().EnablePowerRocket();
  ASSERT_EQ(game().gameMenu().livePowers().size(), 2u);
  gm().gameCollided();
  EXPECT_TRUE(game().gameMenu().livePowers().empty());
  EXPECT_FALSE(gm().isMagnetEnabled);
  EXPECT_FALSE(gm().isRocketEnabled);
  EXPECT_FALSE(game().objects().carMagnet.activeSelf());
  EXPECT_FALSE(game().objects().carRocket.activeSelf());
  EXPECT_EQ(gm().mainCamera.position().y, 10);
}

TEST_F(MagnetTest, PowersRunTheirLevelsTimeThenSwitchOff) {
  gm().enableMagnet();
  game().powerUpManager().EnablePowerMagnet();  // level 1: 5 s
  int frames = 0;
  while (gm().isMagnetEnabled && frames < 1000) {
    scene().frame();
    ++frames;
  }
  EXPECT_NEAR(frames * 0.02, 5.0, 0.03);
  EXPECT_FALSE(game().objects().carMagnet.activeSelf());
}

}  // namespace
}  // namespace hh
