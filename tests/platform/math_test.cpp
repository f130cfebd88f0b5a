#include "platform/math.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace hh {
namespace {

void expectNear(glm::vec3 a, glm::vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(SlerpVector, EndsAreExactAndTIsClamped) {
  const glm::vec3 a{0, 10, -14}, b{-2, 10, -14};
  expectNear(slerpVector(a, b, 0), a);
  expectNear(slerpVector(a, b, 1), b);
  expectNear(slerpVector(a, b, -1), a);
  expectNear(slerpVector(a, b, 2), b);
}

TEST(SlerpVector, TurnsAboutTheOriginAndBlendsLength) {
  const glm::vec3 a{10, 0, 0}, b{0, 0, 20};
  const glm::vec3 mid = slerpVector(a, b, 0.5f);
  EXPECT_NEAR(glm::length(mid), 15, 1e-4);
  expectNear(glm::normalize(mid), glm::normalize(glm::vec3{1, 0, 1}));
}

TEST(SlerpVector, SameDirectionOrZeroIsLinear) {
  expectNear(slerpVector({0, 0, 2}, {0, 0, 6}, 0.25f), {0, 0, 3});
  expectNear(slerpVector({0, 0, 0}, {-4.5f, 0, 0}, 0.5f), {-2.25f, 0, 0});
}

// A car resting at the origin sits a hair off it; moves from or to there go
// straight instead of swinging about the noise's direction.
TEST(SlerpVector, AVectorFarShorterThanTheMoveIsTakenAsZero) {
  struct Case {
    glm::vec3 a, b, mid;
  };
  const Case cases[] = {
      {{-4.5f, 0, 0}, {0, 1e-4f, -1e-4f}, {-2.25f, 0.5e-4f, -0.5e-4f}},  // lane change into the centre
      {{0.003f, 0, 0}, {0.003f, 7, 0}, {0.003f, 3.5f, 0}},               // jump in the centre lane
      {{0, -2e-4f, 0}, {4.5f, -2e-4f, 0}, {2.25f, -2e-4f, 0}},          // lane change out of the centre
  };
  for (const Case& c : cases) expectNear(slerpVector(c.a, c.b, 0.5f), c.mid);
  // Away from the origin the move still turns about it: a side-lane jump bows out.
  EXPECT_LT(slerpVector({-4.5f, 0, 0}, {-4.5f, 7, 0}, 0.5f).x, -5.0f);
}

TEST(SlerpVector, OppositeVectorsStillGiveAPath) {
  const glm::vec3 mid = slerpVector({0, 0, 5}, {0, 0, -5}, 0.5f);
  EXPECT_NEAR(glm::length(mid), 5, 1e-4);
  EXPECT_NEAR(mid.z, 0, 1e-4);
}

TEST(MoveTowards, StepsOrLands) {
  expectNear(moveTowards({0, 0, 10}, {0, 0, 0}, 4), {0, 0, 6});
  expectNear(moveTowards({0, 0, 3}, {0, 0, 0}, 4), {0, 0, 0});
}

TEST(EulerDegrees, TurnsZThenXThenY) {
  const glm::quat q = eulerDegrees(24, 180, 0);
  const glm::vec3 forward = q * glm::vec3{0, 0, 1};
  // Turned round to face -z, and pitched 24 degrees down.
  EXPECT_NEAR(forward.z, -std::cos(glm::radians(24.0f)), 1e-5);
  EXPECT_NEAR(forward.y, -std::sin(glm::radians(24.0f)), 1e-5);
}

}  // namespace
}  // namespace hh
