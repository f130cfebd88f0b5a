#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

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

// The car's body only rises and falls, so traffic can neither throw it nor
// set it sliding: a crash in the air lets it fall on to the road.
TEST_F(CrashTest, ACrashInTheAirLeavesTheCarFallingAsItWas) {
  scene().input().pressKey(Key::Up);
  frames(1);
  while (!gm().manoeuvreDone()) frames(1);
  frames(10);
  Body& body = gm().carObj.body();
  const glm::vec3 falling = body.velocity();
  ASSERT_LT(falling.y, -5.0f);
  game().car().onContact(gm().bots[0][0]);
  ASSERT_TRUE(gm().collided());
  EXPECT_EQ(body.velocity().x, falling.x);
  EXPECT_EQ(body.velocity().y, falling.y) << "the crash does not stop the fall";
  EXPECT_EQ(body.velocity().z, falling.z);
  frames(60);
  EXPECT_NEAR(gm().carObj.position().y, gm().resetPosition().y, 0.05);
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

// A pickup the car touches: what it is cloned from, named and tagged, the
// list it is kept in, the log line its collection writes (if any), and what
// collecting it does.
struct PickupCase {
  std::string name;
  GameObject SceneObjects::*from;
  std::string tag;
  std::function<void(GameManager&, GameObject)> keep;
  std::string logLine;
  std::function<void(GameScene&)> check;
};

static void PrintTo(const PickupCase& c, std::ostream* os) { *os << c.name; }

class PickupTest : public CrashTest, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(PickupTest, TouchIsRecognisedAndCollects) {
  const PickupCase& c = GetParam();
  const int coins = game().score().getTotalCoin();
  const int diamonds = game().score().getTotalDiamonds();
  for (int i = 0; i < 30; ++i) game().score().consumeGas();
  scene().log().take();

  auto entries = [this] {
    std::size_t n = gm().gasCanArray.size() + gm().diamonds.size() + gm().magnets.size() + gm().rockets.size();
    for (const auto& row : gm().coins) n += row.size();
    return n;
  };
  const std::size_t before = entries();
  GameObject o = place(game().objects().*c.from, {0, 0, 30}, c.name);
  o.setTag(c.tag);
  c.keep(gm(), o);
  game().car().onContact(o);

  if (!c.logLine.empty()) {
    EXPECT_TRUE(logged(c.logLine));
  }
  EXPECT_TRUE(o.missing()) << "collected pickups are destroyed";
  EXPECT_EQ(entries(), before) << "and taken off their list";
  EXPECT_FALSE(gm().collided());
  // Only a coin counts as a coin, only a diamond as a diamond.
  EXPECT_EQ(game().score().getTotalCoin(), coins + (c.tag == "Coin" ? 1 : 0));
  EXPECT_EQ(game().score().getTotalDiamonds(), diamonds + (c.name == "Diamond" ? 1 : 0));
  c.check(game());
}

INSTANTIATE_TEST_SUITE_P(
    Pickups, PickupTest,
    ::testing::Values(
        PickupCase{"Gas", &SceneObjects::gasCan, "", [](GameManager& gm, GameObject o) { gm.gasCanArray.push_back(o); },
                   "", [](GameScene& g) { EXPECT_EQ(g.score().gasVal(), 100); }},
        PickupCase{"C77", &SceneObjects::coin, "Coin", [](GameManager& gm, GameObject o) { gm.coins.push_back({o}); },
                   "Coin Collected", [](GameScene& g) { EXPECT_EQ(g.score().getCurrentCoin(), 1); }},
        PickupCase{"Diamond", &SceneObjects::diamond, "",
                   [](GameManager& gm, GameObject o) { gm.diamonds.push_back(o); }, "", [](GameScene&) {}},
        PickupCase{"Magnet", &SceneObjects::magnet, "", [](GameManager& gm, GameObject o) { gm.magnets.push_back(o); },
                   "Magnet Collected",
                   [](GameScene& g) {
                     EXPECT_TRUE(g.gameManager().isMagnetEnabled);
                     EXPECT_TRUE(g.objects().carMagnet.activeSelf());
                   }},
        PickupCase{"Rocket", &SceneObjects::rocket, "", [](GameManager& gm, GameObject o) { gm.rockets.push_back(o); },
                   "Rocket Collected",
                   [](GameScene& g) {
                     EXPECT_TRUE(g.gameManager().isRocketEnabled);
                     EXPECT_TRUE(g.objects().carRocket.activeSelf());
                   }}),
    [](const ::testing::TestParamInfo<PickupCase>& p) { return p.param.name == "C77" ? std::string("Coin") : p.param.name; });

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
