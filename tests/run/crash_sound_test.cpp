/*
 * Checks what a contact does when the object touched is already gone: a traffic car still sounds
 * its crash, while a coin is not collected. The fixture starts a run and puts objects on the car,
 * and contacts come either from a physics step or from a direct call to the car.
 */
#include <gtest/gtest.h>

#include "audio/sound_manager.hpp"
#include "support/bullet_game_fixture.hpp"

namespace hh {
namespace {


class CrashSoundTest : public test::BulletGameFixture {
 protected:
  void SetUp() override {
    build();
    gm().initGame();
    frames(2);
  }
  GameObject placeOnCar(GameObject tmpl, const std::string& name, float dz) {
    return scene().spawn(tmpl, gm().carObj.position() + glm::vec3{0, 0, dz}, name);
  }
  int crashes() { return game().soundManager().carCrash->timesPlayed(); }
};

TEST_F(CrashSoundTest, EveryTrafficCarTouchedInOneStepSoundsItsCrash) {
  const SceneObjects& o = game().objects();
  // Two cars on the car at once: the first contact clears the road, the
  // second car with it, and that crash still sounds.
  GameObject first = placeOnCar(o.botCar, "botCar", 0.5f);
  GameObject second = placeOnCar(o.botCar, "botCar", -0.5f);
  // Listed as a row of the game's own, so that clearing the road takes both cars. The third place
  // stays empty.
  gm().bots.push_back({first, second, GameObject{}});
  frames(1);
  EXPECT_TRUE(gm().collided());
  EXPECT_TRUE(first.missing() && second.missing());
  EXPECT_EQ(crashes(), 2);
}

TEST_F(CrashSoundTest, APickupAnEarlierContactRemovedStaysUncollected) {
  const SceneObjects& o = game().objects();
  GameObject coin = placeOnCar(o.coin, "C1", 0);
  coin.setTag("Coin");
  // Made while the coin still exists, as for a contact noted before another one removed the
  // object.
  const Touched touched(coin);
  scene().destroy(coin);
  const int coins = game().score().getTotalCoin();
  game().car().onContact(touched);
  EXPECT_EQ(game().score().getTotalCoin(), coins);
  EXPECT_EQ(game().soundManager().collectItemSound->timesPlayed(), 0);

  GameObject bot = placeOnCar(o.botCar, "botCar", 0);
  const Touched hit(bot);
  scene().destroy(bot);
  game().car().onContact(hit);
  // Unlike the coin, a destroyed traffic car still counts: one crash sounds and the run ends.
  EXPECT_EQ(crashes(), 1);
  EXPECT_TRUE(gm().collided());
}

}  // namespace
}  // namespace hh
