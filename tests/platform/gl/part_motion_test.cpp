/*
 * Carries single points through the matrix that gl::partMotion gives for a time, and checks where
 * they land. Spin and flicker are first tested alone, against positions that can be worked out by
 * hand. Then spin, hover and flicker run together, and the moved vertices must stay inside the
 * sphere grown from the still mesh.
 */
#include "platform/gl/part_motion.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/gl/visibility.hpp"

namespace hh {
namespace {

glm::vec3 moved(const PartMotion& m, double t, glm::vec3 p) {
  return glm::vec3{gl::partMotion(m, t) * glm::vec4{p, 1}};
}

TEST(PartMotionTest, SpinsAboutTheVerticalThroughThePivot) {
  PartMotion spin;
  spin.spinDegreesPerSecond = 90.0f;
  spin.pivot = {1.0f, 0.0f, 1.0f};
  for (double t : {0.0, 0.5, 1.0, 3.7}) {
    EXPECT_LT(glm::distance(moved(spin, t, {1, 5, 1}), glm::vec3(1, 5, 1)), 1e-5f) << t;
    // One unit from the axis at its own height, so a turn may change x and z but neither the
    // distance nor y.
    const glm::vec3 p = moved(spin, t, {2, 3, 1});
    EXPECT_NEAR(glm::distance(p, glm::vec3(1, 3, 1)), 1.0f, 1e-5f) << t;
    EXPECT_NEAR(p.y, 3.0f, 1e-5f) << t;
  }
  // A quarter turn a second: after two seconds, the far side.
  EXPECT_LT(glm::distance(moved(spin, 2.0, {2, 0, 1}), glm::vec3(0, 0, 1)), 1e-4f);
}

TEST(PartMotionTest, FlamesStretchAlongTheirAxisFromTheirBase) {
  PartMotion flame;
  flame.flicker = 0.3f;
  flame.flickerPerSecond = 5.0f;
  flame.flickerAxis = {0, 0, 2};  // any length: only the direction counts
  flame.pivot = {0, 1, -2};
  float shortest = 10, longest = 0;
  for (int i = 0; i < 200; ++i) {
    const glm::vec3 tip = moved(flame, i * 0.013, {0, 1, -3});
    EXPECT_NEAR(tip.x, 0.0f, 1e-5f);
    EXPECT_NEAR(tip.y, 1.0f, 1e-5f);
    // At rest the tip is one unit from the pivot (-2 - -3 = 1), so a flicker of 0.3 allows lengths
    // from 0.7 to 1.3.
    const float length = -2.0f - tip.z;
    shortest = std::min(shortest, length);
    longest = std::max(longest, length);
    EXPECT_LT(glm::distance(moved(flame, i * 0.013, {0, 1, -2}), glm::vec3(0, 1, -2)), 1e-5f);
  }
  EXPECT_GE(shortest, 0.7f - 1e-4f);
  EXPECT_LE(longest, 1.3f + 1e-4f);
  EXPECT_GT(longest - shortest, 0.3f);  // it does flicker
}

TEST(PartMotionTest, TheGrownBoundsHoldThePartWhereverItMoves) {
  PartMotion m;
  m.spinDegreesPerSecond = 50.0f;
  m.hoverHeight = 0.2f;
  m.hoverPerSecond = 1.3f;
  m.flicker = 0.3f;
  m.flickerPerSecond = 7.0f;
  m.pivot = {0.5f, 0.0f, 0.0f};
  Mesh mesh;
  for (glm::vec3 p : {glm::vec3{1, 0, 0}, glm::vec3{2, 1, 0.5f}, glm::vec3{1.5f, 2, -0.5f}})
    mesh.vertices.push_back({p, {0, 1, 0}, {1, 1, 1}});
  // Worked out once, without a time, so this one sphere has to hold for every moment sampled
  // below.
  const gl::Sphere bounds = gl::sphereWithMotion(gl::sphereAround(mesh), m);
  for (int i = 0; i < 300; ++i)
    for (const Vertex& v : mesh.vertices)
      EXPECT_LE(glm::distance(moved(m, i * 0.021, v.position), bounds.center), bounds.radius + 1e-4f);
}

}  // namespace
}  // namespace hh
