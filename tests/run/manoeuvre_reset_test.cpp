// A new or reset run in the middle of a manoeuvre puts the car exactly where
// the reset says, so that the next lane change starts from its lane, and the
// camera back at its run height and distance.
#include <gtest/gtest.h>

#include "run/camera_poses.hpp"
#include "run/road.hpp"
#include "support/game_fixture.hpp"

namespace hh {
namespace {

struct Interruption {
  enum class By {
    NewRun,    // initGame
    Home,      // resetGame, as the Home button does, then a new run
    Continue,  // a crash, then a paid continue
  };
  const char* name;
  Key manoeuvre;
  By by;
};

void PrintTo(const Interruption& i, std::ostream* os) { *os << i.name; }

class ManoeuvreReset : public test::GameFixture, public testing::WithParamInterface<Interruption> {};

TEST_P(ManoeuvreReset, LeavesTheCarInItsLaneForTheNextLaneChange) {
  const Interruption& in = GetParam();
  build();
  placeCameraForRun(gm().mainCamera);
  gm().initGame();
  frames(5);
  const glm::vec3 camera = gm().mainCamera.position();
  auto expectCameraAt = [&](float x) {
    const glm::vec3 now = gm().mainCamera.position();
    EXPECT_EQ(now.x, x);
    EXPECT_EQ(now.y, camera.y) << "height";
    EXPECT_EQ(now.z, camera.z) << "distance";
  };
  scene().input().pressKey(in.manoeuvre);
  frames(4);
  ASSERT_FALSE(gm().manoeuvreDone()) << "the manoeuvre is still under way";
  switch (in.by) {
    case Interruption::By::NewRun: gm().initGame(); break;
    case Interruption::By::Home:
      gm().resetGame();
      placeCameraForRun(gm().mainCamera);  // as the start-of-run camera move does
      gm().initGame();
      break;
    case Interruption::By::Continue:
      gm().gameCollided();
      frames(1);
      gm().ContinueGame();
      break;
  }
  const float roadY = gm().resetPosition().y;
  frames(30);
  EXPECT_EQ(gm().laneState(), 0);
  EXPECT_TRUE(gm().manoeuvreDone());
  EXPECT_NEAR(gm().carObj.position().x, 0.0f, 0.05f);
  EXPECT_NEAR(gm().carObj.position().y, roadY, 0.05f);
  expectCameraAt(0.0f);

  scene().input().pressKey(Key::Right);
  for (int f = 0; f < 30; ++f) {
    frames(1);
    ASSERT_GE(gm().carObj.position().y, roadY - 0.05f) << "frame " << f << " after the lane change began";
  }
  EXPECT_EQ(gm().laneState(), 1);
  EXPECT_NEAR(gm().carObj.position().x, kLaneWidth, 0.05f);
  expectCameraAt(kCameraLaneX);
}

INSTANTIATE_TEST_SUITE_P(Runs, ManoeuvreReset,
                         testing::Values(Interruption{"NewRunDuringLeftChange", Key::Left, Interruption::By::NewRun},
                                         Interruption{"NewRunDuringRightChange", Key::Right, Interruption::By::NewRun},
                                         Interruption{"NewRunDuringJump", Key::Up, Interruption::By::NewRun},
                                         Interruption{"HomeDuringLeftChange", Key::Left, Interruption::By::Home},
                                         Interruption{"HomeDuringJump", Key::Up, Interruption::By::Home},
                                         Interruption{"ContinueDuringLeftChange", Key::Left, Interruption::By::Continue},
                                         Interruption{"ContinueDuringJump", Key::Up, Interruption::By::Continue}),
                         [](const auto& interruption) { return std::string(interruption.param.name); });

}  // namespace
}  // namespace hh
