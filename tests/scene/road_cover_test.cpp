#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "run/camera_poses.hpp"
#include "scene/models.hpp"
#include "support/game_fixture.hpp"
#include "support/model_bounds.hpp"

namespace hh {
namespace {

class RoadCoverTest : public test::GameFixture {};

// The ground has no road of its own: wherever the pieces have scrolled to,
// the pieces and the copies riding on them leave no gap in the road from
// the haze behind the menu's camera, which looks back along the road, to
// the haze ahead of the run's.
TEST_F(RoadCoverTest, TheRoadRunsUnbrokenFromHazeToHaze) {
  build();
  gm().initGame();
  const test::Box road = test::boundsOf(*models::road());
  const float haze = scene().look.hazeFull;
  const float behind = kCameraHome.z - haze, ahead = kRunCameraPosition.z + haze;
  int leaps = 0;
  for (int frame = 0; frame < 1200; ++frame) {
    const float was = game().objects().road1.position().z;
    game().score().refill();
    scene().frame();
    if (game().objects().road1.position().z > was) ++leaps;
    std::vector<std::pair<float, float>> stretches;
    scene().forEachObject([&](GameObject o) {
      if (o.model() == models::road() && o.activeInHierarchy())
        stretches.push_back({o.position().z + road.lo.z, o.position().z + road.hi.z});
    });
    std::sort(stretches.begin(), stretches.end());
    float reached = behind;
    for (const auto& [from, to] : stretches)
      if (from <= reached + 0.01f) reached = std::max(reached, to);
    ASSERT_GE(reached, ahead) << "frame " << frame << ": the road breaks off at z = " << reached;
  }
  EXPECT_GE(leaps, 2) << "the pieces took turns ahead";
}

}  // namespace
}  // namespace hh
