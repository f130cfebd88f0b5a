#include "platform/gl/pose_blend.hpp"

#include <gtest/gtest.h>

#include "support/memory_store.hpp"

namespace hh {
namespace {

// Moves an object by a step in every frame, as the game moves the world.
class Mover : public Component {
 public:
  GameObject object;
  glm::vec3 step{0.0f};
  void frame() override { object.setPosition(object.position() + step); }
};

class PoseBlendTest : public ::testing::Test {
 protected:
  PoseBlendTest() {
    mover.object = scene.create("box");
    scene.addComponent(mover);
  }
  test::MemoryStore memory;
  Scene scene{memory.store(), nullptr};
  Mover mover;
  gl::PoseBlend blend;

  glm::vec3 drawnAt(float fraction) {
    const glm::vec3 at = blend.pose(scene, mover.object, fraction).position;
    blend.finishDraw();
    return at;
  }
};

TEST_F(PoseBlendTest, ObjectsAreDrawnPartWayThroughTheirLastFrame) {
  struct Case {
    const char* what;
    glm::vec3 step;
    float fraction;
    glm::vec3 expected;  // after one frame from the origin
  };
  const Case cases[] = {
      {"at the start of the frame", {0, 0, -2}, 0.0f, {0, 0, 0}},
      {"a quarter in", {0, 0, -2}, 0.25f, {0, 0, -0.5f}},
      {"as it is now", {0, 0, -2}, 1.0f, {0, 0, -2}},
      // Road pieces are sent 262 ahead in one frame: never swept across.
      {"a jump", {0, 0, 262}, 0.5f, {0, 0, 262}},
  };
  for (const Case& c : cases) {
    mover.object.setPosition({0, 0, 0});
    mover.step = c.step;
    drawnAt(1.0f);  // seen before the frame
    scene.frame();
    const glm::vec3 at = drawnAt(c.fraction);
    EXPECT_NEAR(at.z, c.expected.z, 1e-4f) << c.what;
  }
}

TEST_F(PoseBlendTest, AnObjectNotDrawnLastTimeIsDrawnWhereItIs) {
  mover.step = {0, 0, -2};
  scene.frame();
  // Just made or just shown: its pose at the start of the frame may be
  // anywhere, so it is not blended from there.
  EXPECT_FLOAT_EQ(drawnAt(0.5f).z, -2.0f);
  scene.frame();
  EXPECT_FLOAT_EQ(drawnAt(0.5f).z, -3.0f);
  // Left out of one drawing (hidden), then shown again.
  scene.frame();
  blend.finishDraw();
  EXPECT_FLOAT_EQ(drawnAt(0.5f).z, -6.0f);
}

TEST_F(PoseBlendTest, TurnsAreBlendedToo) {
  blend.pose(scene, mover.object, 1.0f);
  blend.finishDraw();
  scene.frame();
  mover.object.setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3{0, 1, 0}));
  const glm::quat half = blend.pose(scene, mover.object, 0.5f).rotation;
  EXPECT_NEAR(glm::degrees(glm::angle(half)), 45.0f, 1e-3f);
}

}  // namespace
}  // namespace hh
