/*
 * Runs a scene on the physics it gets when built without a world: body state can be written and
 * read back, but stepping frames neither moves a body nor reports a contact.
 */
#include "platform/headless/null_physics.hpp"

#include <gtest/gtest.h>

#include "platform/scene.hpp"
#include "support/memory_store.hpp"

namespace hh {
namespace {

class NullPhysicsTest : public ::testing::Test {
 protected:
  GameObject withBody(const char* name, BodyShape shape, glm::vec3 at) {
    GameObject o = scene.create(name);
    o.setPosition(at);
    o.setBodyShape(shape);
    return o;
  }
  // Declared before the scene, whose constructor takes a store from it; members are built in this
  // order.
  test::MemoryStore memory;
  Scene scene{memory.store(), nullptr};  // no world given: the null one
};

TEST_F(NullPhysicsTest, BodiesKeepWhatIsWrittenButNothingMovesOrTouches) {
  GameObject car = withBody("car", {BodyKind::Dynamic, glm::vec3{1.0f}, glm::vec3{0.0f}, 5.0f}, {0, 3, 0});
  // Same centre as the car, so the two shapes overlap from the first frame and a contact would be
  // due if touching were tested.
  GameObject wall = withBody("wall", {BodyKind::Static, glm::vec3{5.0f}, glm::vec3{0.0f}, 0.0f}, {0, 3, 0});
  int contacts = 0;
  scene.onContact(car, [&](const Touched&) { ++contacts; });
  scene.physics().setGravity({0, -20, 0});

  // With the car's mass of 5 this gives -200 / 5 = -40, which thirty frames must leave unchanged.
  car.body().applyImpulse({0, -200, 0});
  car.body().setUseGravity(false);
  wall.body().applyImpulse({0, -200, 0});
  for (int i = 0; i < 30; ++i) scene.frame();

  EXPECT_EQ(car.body().velocity(), glm::vec3(0, -40, 0));  // impulse / mass
  EXPECT_FALSE(car.body().usesGravity());
  EXPECT_EQ(wall.body().velocity(), glm::vec3(0)) << "a body without mass is not pushed";
  EXPECT_EQ(car.position(), glm::vec3(0, 3, 0)) << "nothing moves a body";
  EXPECT_EQ(contacts, 0) << "overlapping bodies never touch";
  EXPECT_EQ(scene.physics().gravity(), glm::vec3(0, -20, 0));
}

TEST_F(NullPhysicsTest, DestroyedObjectsLoseTheirBodies) {
  GameObject car = withBody("car", {BodyKind::Dynamic, glm::vec3{1.0f}, glm::vec3{0.0f}, 5.0f}, {0, 0, 0});
  // Nonzero, so the zero read after destruction cannot be a value never written.
  car.body().setVelocity({1, 2, 3});
  const ObjectId id = car.id();
  scene.destroy(car);
  EXPECT_EQ(scene.physics().body(id), nullptr);
  // The handle now answers with a body at rest that ignores writes.
  car.body().setVelocity({4, 5, 6});
  EXPECT_EQ(car.body().velocity(), glm::vec3(0));
  EXPECT_FALSE(car.hasBody());
}

}  // namespace
}  // namespace hh
