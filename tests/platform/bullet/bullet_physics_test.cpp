#include "platform/bullet/bullet_physics.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "platform/scene.hpp"
#include "support/memory_store.hpp"

namespace hh {

// Failures name the objects instead of dumping their bytes.
static void PrintTo(const GameObject& o, std::ostream* os) {
  *os << (o.missing() ? std::string("(missing)") : o.name()) << " #" << o.id().index;
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A car-sized box standing on its origin, as the game's car and traffic are.
BodyShape carBox(BodyKind kind, float mass = 0.0f) { return {kind, {0.5f, 0.5f, 1.0f}, {0.0f, 0.5f, 0.0f}, mass}; }
const BodyShape kCoin{BodyKind::Sensor, {0.3f, 0.3f, 0.3f}, {0.0f, 0.3f, 0.0f}};

class BulletPhysicsTest : public ::testing::Test {
 protected:
  // The game's pull; the world itself starts without one.
  BulletPhysicsTest() { scene.physics().setGravity({0, -20, 0}); }

  GameObject spawn(const char* name, const BodyShape& shape, glm::vec3 at, glm::quat rotation = {1, 0, 0, 0}) {
    GameObject o = scene.create(name);
    o.setPosition(at);
    o.setRotation(rotation);
    o.setBodyShape(shape);
    return o;
  }

  // Like the game, writes its poses between the frames.
  void run(int frames, const std::function<void()>& beforeFrame = [] {}) {
    for (int i = 0; i < frames; ++i) {
      beforeFrame();
      scene.frame();
    }
  }

  // A car at rest on the road; `met` lists whom it has touched since.
  GameObject settledCar() {
    GameObject car = spawn("car", carBox(BodyKind::Dynamic, 2.0f), {0, 0.2f, 0});
    run(60);
    scene.onContact(car, [this](const Touched& other) { met.push_back(other.object); });
    return car;
  }

  // Moves an object along z each frame, as the game moves traffic and pickups.
  static std::function<void()> driveAlongZ(GameObject o, float speed) {
    return [o, speed] { o.setPosition(o.position() + glm::vec3{0, 0, speed * kFrame}); };
  }

  test::MemoryStore memory;
  Scene scene{memory.store(), makeBulletPhysics()};
  // A thin road whose top is at y = 0.
  GameObject road = spawn("road", {BodyKind::Static, {4.0f, 0.1f, 200.0f}, {0.0f, -0.1f, 0.0f}}, {0, 0, 0});
  std::vector<GameObject> met;
};

TEST_F(BulletPhysicsTest, DroppedCarsSettleOnTheRoadAndTheirPosesReachTheScene) {
  const float masses[] = {1.0f, 4.0f, 10.0f};
  std::vector<GameObject> cars;
  for (int i = 0; i < 3; ++i)
    cars.push_back(spawn("car", carBox(BodyKind::Dynamic, masses[i]), {-2.5f + 2.5f * i, 3.0f, 0.0f}));
  run(90);

  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(masses[i]);
    EXPECT_NEAR(cars[i].position().y, 0.0f, 0.02f);
    EXPECT_NEAR(cars[i].body().velocity().y, 0.0f, 0.05f);
    // Landing flat may drift sideways a little, no more.
    EXPECT_NEAR(cars[i].position().x, -2.5f + 2.5f * i, 0.05f);
    EXPECT_NEAR(cars[i].position().z, 0.0f, 0.05f);
    EXPECT_GT(std::abs(glm::dot(cars[i].rotation(), glm::quat(1, 0, 0, 0))), 0.999f);
  }
}

TEST_F(BulletPhysicsTest, WithoutGravityTheCarHoldsItsPoseAndFallsWhenItIsBack) {
  // Turned, with a collider off its origin: the pose must survive the offset.
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3{0, 1, 0});
  GameObject car = spawn("car", {BodyKind::Dynamic, {0.5f, 0.5f, 1.0f}, {0.0f, 0.5f, 0.3f}, 2.0f},
                         {1, 7, 2}, turned);
  car.body().setUseGravity(false);
  scene.physics().setGravity({0, -20, 0});  // set again, as the game does at start
  run(60);

  EXPECT_FALSE(car.body().usesGravity());
  EXPECT_NEAR(glm::distance(car.position(), glm::vec3{1, 7, 2}), 0.0f, 1e-4f);
  EXPECT_GT(std::abs(glm::dot(car.rotation(), turned)), 0.99999f);

  car.body().setUseGravity(true);
  // A lane change writes x every frame; the fall goes on through it.
  float x = 1.0f;
  run(30, [&] {
    x += 0.05f;
    car.setPosition({x, car.position().y, car.position().z});
  });
  EXPECT_TRUE(car.body().usesGravity());
  EXPECT_FLOAT_EQ(car.position().x, x);
  // Half a second of 20 m/s², in 60 substeps of h: a drop of 20 h² 60·61 / 2.
  const float h = kPhysicsSubstep;
  EXPECT_NEAR(car.position().y, 7.0f - 20.0f * h * h * 60 * 61 / 2, 0.01f);
}

TEST_F(BulletPhysicsTest, AnImpulseChangesVelocityByImpulseOverMass) {
  struct Case {
    float mass;
    glm::vec3 startVelocity, impulse;
  };
  const Case cases[] = {
      {1.0f, {0, 0, 0}, {0, -200, 0}},  // pushed down from the rocket's height
      {10.0f, {0, 0, 0}, {0, -200, 0}},
      {2.0f, {0, 6, 0}, {0, -15, 0}},  // a jump cut short
      {5.0f, {0, 6, 0}, {0, -15, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mass);
    GameObject car = spawn("car", carBox(BodyKind::Dynamic, c.mass), {0, 50, 0});
    Body& body = car.body();
    body.setUseGravity(false);
    body.setVelocity(c.startVelocity);
    body.applyImpulse(c.impulse);
    run(1);
    const glm::vec3 expected = c.startVelocity + c.impulse / c.mass;
    EXPECT_NEAR(glm::distance(body.velocity(), expected), 0.0f, 1e-3f);
    EXPECT_NEAR(car.position().y, 50.0f + expected.y * kFrame, 1e-3f);
    EXPECT_FLOAT_EQ(body.mass(), c.mass);
    scene.destroy(car);
  }

  GameObject traffic = spawn("traffic", carBox(BodyKind::Kinematic), {2, 0, 0});
  traffic.body().applyImpulse({0, -200, 0});
  EXPECT_EQ(traffic.body().velocity(), glm::vec3(0));
  EXPECT_EQ(traffic.body().mass(), 0.0f);
}

TEST_F(BulletPhysicsTest, AHardPushDownLandsOnTheThinRoadInsteadOfThroughIt) {
  GameObject car = spawn("car", carBox(BodyKind::Dynamic, 1.0f), {0, 7, 0});
  car.body().applyImpulse({0, -200, 0});
  run(60);
  EXPECT_NEAR(car.position().y, 0.0f, 0.05f);
}

TEST_F(BulletPhysicsTest, TrafficDrivenIntoTheCarIsMetOnceAndPushesIt) {
  GameObject car = settledCar();
  GameObject traffic = spawn("traffic", carBox(BodyKind::Kinematic), {0, 0, 6});
  run(90, driveAlongZ(traffic, -10.0f));

  EXPECT_THAT(met, testing::ElementsAre(traffic));
  EXPECT_LT(car.position().z, -3.0f);
}

TEST_F(BulletPhysicsTest, ACoinPassingThroughTheCarIsMetEachTimeButPushesNothing) {
  GameObject car = settledCar();
  const glm::vec3 rest = car.position();
  GameObject coin = spawn("coin", kCoin, {0, 0.2f, 4});
  const auto collect = [&](float speed) {
    run(48, [&, drive = driveAlongZ(coin, speed)] {
      drive();
      // The game keeps its pickups still; that must be harmless.
      coin.body().setVelocity({0, 0, 0});
      coin.body().setAngularVelocity({0, 0, 0});
    });
  };

  collect(-10.0f);  // through the car and out the back
  EXPECT_THAT(met, testing::ElementsAre(coin));
  EXPECT_NEAR(glm::distance(car.position(), rest), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(car.body().velocity()), 0.0f, 1e-3f);

  collect(10.0f);  // and back through again
  EXPECT_THAT(met, testing::ElementsAre(coin, coin));
}

TEST_F(BulletPhysicsTest, AContactWhoseObjectAnEarlierContactDestroyedStillArrivesNamed) {
  GameObject car = settledCar();
  std::vector<GameObject> coins{spawn("coin", kCoin, {0, 0.2f, 0}), spawn("coin", kCoin, {0, 0.2f, 0.5f})};
  std::vector<std::pair<std::string, bool>> touched;  // name, and whether it was still there
  // Like a magnet, the first coin met collects every coin.
  scene.onContact(car, [&](const Touched& other) {
    touched.emplace_back(other.name, !other.object.missing());
    for (GameObject c : coins) scene.destroy(c);
  });
  run(1);
  EXPECT_THAT(touched, testing::ElementsAre(std::pair{std::string("coin"), true}, std::pair{std::string("coin"), false}));
  EXPECT_TRUE(coins[0].missing());
  EXPECT_TRUE(coins[1].missing());

  // A new coin in a freed slot is a new meeting.
  coins = {spawn("coin", kCoin, {0, 0.2f, 0})};
  run(10);
  EXPECT_EQ(touched.size(), 3u);
}

// Pickups that reach the car in the same substep are met nearest first along
// the road, whatever order they came in.
TEST_F(BulletPhysicsTest, PickupsMetInOneSubstepComeNearestFirst) {
  settledCar();
  // Spawned far first, all reaching the car's front together in the next frame.
  GameObject far = spawn("far", kCoin, {0, 0.2f, 2.5f});
  GameObject high = spawn("high", kCoin, {0, 0.9f, 1.42f});
  GameObject near = spawn("near", kCoin, {0, 0.2f, 1.36f});
  run(1);
  EXPECT_THAT(met, testing::IsEmpty());
  const auto toward = [&] {
    for (GameObject c : {far, high, near}) c.setPosition(c.position() - glm::vec3{0, 0, 0.3f});
  };
  run(1, toward);
  EXPECT_THAT(met, testing::ElementsAre(near, high));
  run(4, toward);
  EXPECT_THAT(met, testing::ElementsAre(near, high, far));
}

TEST_F(BulletPhysicsTest, AnInactiveObjectIsMetOnlyOnceActive) {
  settledCar();
  GameObject coinTemplate = spawn("coin", kCoin, {0, -50, 0});
  coinTemplate.setActive(false);
  GameObject coin = scene.clone(coinTemplate, {0, 0.2f, 0}, {1, 0, 0, 0});
  GameObject diamond = spawn("diamond", kCoin, {0, 0.2f, 0.5f});
  diamond.setActive(false);
  run(10);
  EXPECT_THAT(met, testing::IsEmpty());

  coin.setActive(true);
  run(1);
  EXPECT_THAT(met, testing::ElementsAre(coin));
}

TEST_F(BulletPhysicsTest, ABodyThatCannotBeIsRefusedByName) {
  struct Case {
    BodyShape shape;
    const char* complaint;
  };
  const Case cases[] = {
      {carBox(BodyKind::Dynamic, 0.0f), "needs a positive mass, got 0"},
      {{BodyKind::Static, {1.0f, -0.1f, 1.0f}}, "needs positive half extents"},
  };
  for (const Case& c : cases) {
    GameObject o = scene.create("broken");
    try {
      o.setBodyShape(c.shape);
      ADD_FAILURE() << "accepted " << c.complaint;
    } catch (const std::invalid_argument& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(c.complaint));
    }
    EXPECT_FALSE(o.hasBody());
  }
}

}  // namespace
}  // namespace hh
