#include "screens/game_menu.hpp"

#include <gtest/gtest.h>

#include "support/game_fixture.hpp"

namespace hh {
namespace {

// Eighth-second frames keep the power timers exact: 14 s is 112 frames.
constexpr float kFrame = 0.125f;

class GameMenuPowers : public test::GameFixture {
 protected:
  void start(int magnetLevel = 1) {
    store().setInt("magnetLevel", magnetLevel);
    SceneConfig config;
    config.frameTime = kFrame;
    build(config);
  }
  GameMenu& menu() { return game().gameMenu(); }
  PowerUpManager& powers() { return game().powerUpManager(); }
  const std::vector<Powers>& live() { return menu().livePowers(); }
  void pickUpMagnet() {
    powers().EnablePowerMagnet();
    gm().isMagnetEnabled = true;
  }
  void pickUpRocket() {
    powers().EnablePowerRocket();
    gm().isRocketEnabled = true;
  }
};

TEST_F(GameMenuPowers, PickingUpARunningPowerRefillsItsOneTimer) {
  start();
  EXPECT_FALSE(menu().power1.activeSelf());
  pickUpMagnet();
  EXPECT_TRUE(menu().power1.activeSelf());
  EXPECT_EQ(menu().p1Image->sprite, menu().magnetSprite);
  frames(16);
  ASSERT_EQ(live().size(), 1u);
  EXPECT_FLOAT_EQ(live()[0].remaining(), 3.0f);
  EXPECT_FLOAT_EQ(menu().p1Slider->value, 0.6f);

  pickUpMagnet();
  ASSERT_EQ(live().size(), 1u);
  EXPECT_FLOAT_EQ(live()[0].remaining(), 5.0f);

  // A refill goes back to the power's own full time, whatever time is offered.
  menu().showPower("Magnet", 99.0f);
  ASSERT_EQ(live().size(), 1u);
  EXPECT_FLOAT_EQ(live()[0].remaining(), 5.0f);
  EXPECT_FALSE(menu().power2.activeSelf());
}

TEST_F(GameMenuPowers, OnlyTheOldestPowerEndsSoAnExpiredRocketWaitsForTheMagnet) {
  start(10);  // a 14 s magnet
  pickUpMagnet();
  frames(8);
  pickUpRocket();  // 5 s, a second later
  EXPECT_TRUE(menu().power2.activeSelf());
  EXPECT_EQ(menu().p2Image->sprite, menu().rocketSprite);

  // 7 s in: the rocket's time ran out at 6 s, yet it is still on.
  frames(48);
  ASSERT_EQ(live().size(), 2u);
  EXPECT_LT(live()[1].remaining(), 0.0f);
  EXPECT_FLOAT_EQ(menu().p1Slider->value, 0.5f);
  EXPECT_FLOAT_EQ(menu().p2Slider->value, 0.0f);
  EXPECT_TRUE(powers().carRocket.activeSelf());
  EXPECT_TRUE(gm().isRocketEnabled);

  frames(55);  // one frame short of the magnet's 14 s
  ASSERT_EQ(live().size(), 2u);
  EXPECT_TRUE(gm().isMagnetEnabled);

  frames(1);
  ASSERT_EQ(live().size(), 1u);
  EXPECT_EQ(live()[0].getName(), "Rocket");
  EXPECT_FALSE(powers().carMagnet.activeSelf());
  EXPECT_FALSE(gm().isMagnetEnabled);
  // The rocket has moved up into the first slot.
  EXPECT_TRUE(menu().power1.activeSelf());
  EXPECT_EQ(menu().p1Image->sprite, menu().rocketSprite);
  EXPECT_FLOAT_EQ(menu().p1Slider->value, 1.0f);
  EXPECT_FALSE(menu().power2.activeSelf());
  EXPECT_TRUE(gm().isRocketEnabled);

  // Now at the front, the spent rocket ends on the next frame.
  frames(1);
  EXPECT_TRUE(live().empty());
  EXPECT_FALSE(menu().power1.activeSelf());
  EXPECT_FALSE(powers().carRocket.activeSelf());
  EXPECT_FALSE(gm().isRocketEnabled);
}

TEST_F(GameMenuPowers, ResettingEndsEveryRunningPower) {
  start();
  pickUpMagnet();
  pickUpRocket();
  frames(4);

  menu().resetAllPowers();

  EXPECT_TRUE(live().empty());
  EXPECT_FALSE(powers().carMagnet.activeSelf());
  EXPECT_FALSE(powers().carRocket.activeSelf());
  EXPECT_FALSE(gm().isMagnetEnabled);
  EXPECT_FALSE(gm().isRocketEnabled);
  for (GameObject slot : {menu().power1, menu().power2, menu().power3}) EXPECT_FALSE(slot.activeSelf());

  frames(1);
  EXPECT_FALSE(menu().power1.activeSelf());
}

}  // namespace
}  // namespace hh
