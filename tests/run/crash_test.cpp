#include <gtest/gtest.h>

#include "support/bullet_game_fixture.hpp"

namespace hh {
namespace {

using test::BulletGameFixture;

class CrashTest : public BulletGameFixture {
 protected:
  void SetUp() override {
    build();
    gm().initGame();
    frames(2);  // a first row is out on the road
  }
  GameObject place(GameObject tmpl, glm::vec3 at, const std::string& name) {
    GameObject o = scene().clone(tmpl, at, glm::quat{1, 0, 0, 0});
    o.setName(name);
    o.setActive(true);
    return o;
  }
  bool logged(const std::string& text) {
    for (const auto& line : scene().log().take())
      if (line.text == text) return true;
    return false;
  }
};

TEST_F(CrashTest, TouchingTrafficCrashesAndClearsTheRoad) {
  const SceneObjects& o = game().objects();
  gm().diamonds.push_back(place(o.diamond, {0, 0, 90}, "Diamond"));
  gm().gasCanArray.push_back(place(o.gasCan, {0, 1, 80}, "Gas"));
  GameObject bot = gm().bots[0][0];
  game().score().addScore(321);
  game().car().onContact(bot);
  EXPECT_TRUE(logged("Collision Detected"));
  EXPECT_TRUE(gm().collided());
  EXPECT_TRUE(gm().gamePaused());
  EXPECT_TRUE(o.frontFire.activeSelf());
  EXPECT_TRUE(bot.missing());
  EXPECT_TRUE(gm().bots.empty() && gm().diamonds.empty() && gm().gasCanArray.empty() && gm().coins.empty());
  EXPECT_EQ(game().score().getCurrentScore(), 321 + 2);

  // A second car of the same crash changes nothing.
  GameObject another = place(o.botCar, {4.5f, 0, 3}, "botCar");
  gm().bots.push_back({another, GameObject{}, GameObject{}});
  game().car().onContact(another);
  EXPECT_EQ(gm().bots.size(), 1u);
}

TEST_F(CrashTest, ContinueResumesInTheCentreLaneWithTheScoreKept) {
  scene().input().pressKey(Key::Right);
  frames(20);
  ASSERT_EQ(gm().laneState(), 1);
  const int score = game().score().getCurrentScore();
  gm().gameCollided();
  gm().ContinueGame();
  EXPECT_EQ(gm().laneState(), 0);
  EXPECT_EQ(gm().carObj.position(), gm().resetPosition());
  EXPECT_EQ(gm().mainCamera.position().x, 0);
  EXPECT_FALSE(game().objects().frontFire.activeSelf());
  EXPECT_TRUE(gm().gameStarted());
  EXPECT_FALSE(gm().collided() || gm().gamePaused());
  frames(1);
  EXPECT_EQ(gm().bots.size(), 1u);  // the empty road gets a new row at once
  EXPECT_GT(game().score().getCurrentScore(), score);
}

TEST_F(CrashTest, GameEndKeepsTheRoadAndResetsTheLedger) {
  game().score().addScore(500);
  gm().GameEnd();
  EXPECT_TRUE(logged("Game Over"));
  EXPECT_TRUE(gm().collided());
  EXPECT_FALSE(gm().bots.empty());
  EXPECT_EQ(game().score().getCurrentScore(), 0);
  EXPECT_TRUE(game().objects().frontFire.activeSelf());
}

TEST_F(CrashTest, EachPickupIsRecognised) {
  const SceneObjects& o = game().objects();
  Score& score = game().score();
  const int coins = score.getTotalCoin(), diamonds = score.getTotalDiamonds();

  for (int i = 0; i < 30; ++i) score.consumeGas();
  GameObject can = place(o.gasCan, {0, 1, 30}, "Gas");
  gm().gasCanArray.push_back(can);
  game().car().onContact(can);
  EXPECT_EQ(score.gasVal(), 100);
  EXPECT_TRUE(gm().gasCanArray.empty());

  GameObject c = place(o.coin, {0, 0, 30}, "C77");
  c.setTag("Coin");
  gm().coins.push_back({c});
  game().car().onContact(c);
  EXPECT_TRUE(logged("Coin Collected"));
  EXPECT_EQ(score.getTotalCoin(), coins + 1);
  EXPECT_EQ(score.getCurrentCoin(), 1);

  GameObject d = place(o.diamond, {0, 0, 30}, "Diamond");
  gm().diamonds.push_back(d);
  game().car().onContact(d);
  EXPECT_EQ(score.getTotalDiamonds(), diamonds + 1);

  GameObject m = place(o.magnet, {0, 0, 30}, "Magnet");
  gm().magnets.push_back(m);
  game().car().onContact(m);
  EXPECT_TRUE(logged("Magnet Collected"));
  EXPECT_TRUE(gm().isMagnetEnabled);
  EXPECT_TRUE(o.carMagnet.activeSelf());

  GameObject r = place(o.rocket, {0, 0, 30}, "Rocket");
  gm().rockets.push_back(r);
  game().car().onContact(r);
  EXPECT_TRUE(logged("Rocket Collected"));
  EXPECT_TRUE(gm().isRocketEnabled);
  EXPECT_TRUE(o.carRocket.activeSelf());
  EXPECT_TRUE(m.missing() && r.missing() && d.missing() && c.missing() && can.missing());
  EXPECT_FALSE(gm().collided());
}

TEST_F(CrashTest, ASeededRunMeetsTrafficAndCrashesByPhysics) {
  // The car never steers: sooner or later a row holds a car in its lane.
  bool crashLogged = false;
  for (int frame = 0; frame < 60 * 60 && !gm().collided(); ++frame) {
    game().score().refill();
    frames(1);
    crashLogged = crashLogged || logged("Collision Detected");
  }
  ASSERT_TRUE(gm().collided()) << "no crash in a minute";
  EXPECT_TRUE(crashLogged);
  EXPECT_TRUE(gm().bots.empty());
  EXPECT_NEAR(gm().carObj.position().x, 0, 0.5);

  // The hit does not throw the car away: it stays where it crashed, and a
  // continue finds it at rest in its start position.
  const glm::vec3 crashedAt = gm().carObj.position();
  frames(60);
  EXPECT_NEAR(gm().carObj.position().z, crashedAt.z, 0.1);
  gm().ContinueGame();
  frames(60);
  EXPECT_NEAR(gm().carObj.position().z, gm().resetPosition().z, 0.1);
}

}  // namespace
}  // namespace hh
