#include <gtest/gtest.h>

#include <fmt/format.h>

#include <vector>

#include "platform/gl/camera.hpp"
#include "platform/ui/layout.hpp"
#include "run/camera_poses.hpp"
#include "screens/main.hpp"
#include "scene/screens/all_screens.hpp"
#include "support/game_fixture.hpp"

namespace hh {
namespace {

// The asphalt, its shoulders and its kerbs lie within this of the road's middle.
constexpr float kRoadHalfWidth = 10.0f;

// The highest pixel (y up) at which the road shows in a picture of this
// size from this camera: its edges and middle, from beside the camera out
// to the far plane, where they lie inside the picture's width.
float roadTop(const Transform& camera, glm::vec2 size) {
  const gl::CameraView view = gl::cameraView(camera, kFieldOfView, size.x / size.y);
  float top = 0.0f;
  for (float z = -gl::kFarPlane; z <= gl::kFarPlane; z += 1.0f)
    for (float x : {-kRoadHalfWidth, 0.0f, kRoadHalfWidth}) {
      const glm::vec3 p{x, 0.0f, z};
      if ((view.view * glm::vec4{p, 1.0f}).z < gl::kNearPlane) continue;
      const glm::vec2 at = gl::pixelOf(view, p, {static_cast<int>(size.x), static_cast<int>(size.y)});
      if (at.x >= 0.0f && at.x <= size.x) top = std::max(top, size.y - at.y);
    }
  return top;
}

using WideBannerTest = test::GameFixture;

// In a wide window the road runs across the bottom, so the banner keeps to
// the sky above it from every place the camera stays: the menu's and the
// run's, in every lane and under a rocket. (The camera's turn between them
// sweeps the road across the sky for a moment, in any window.)
TEST_F(WideBannerTest, InAWideWindowTheBannerLiesAboveTheRoadFromEveryCameraPose) {
  build();
  std::vector<Transform> poses;
  auto keep = [&] { poses.push_back({scene().camera.position(), scene().camera.rotation()}); };
  keep();
  ASSERT_TRUE(screens::press(scene(), "startButton"));
  int inRun = 0;
  for (int i = 0; i < 600; ++i) {
    frames(1);
    if (!game().main().rotateDone() || !game().main().translateDone()) continue;
    keep();
    ++inRun;
  }
  ASSERT_GT(inRun, 60) << "the run's camera was reached";
  for (float x : {-kCameraLaneX, kCameraLaneX})
    for (float y : {kRunCameraPosition.y, kRocketCameraY})
      poses.push_back({{x, y, kRunCameraPosition.z}, runCameraRotation()});

  const glm::vec2 windows[] = {{1280, 720}, {1920, 1080}, {2560, 1080}, {1024, 768}, {3440, 1440}};
  for (glm::vec2 window : windows) {
    SCOPED_TRACE(fmt::format("{}x{}", window.x, window.y));
    scene().screen = {window, {}};
    const ui::Box banner = ui::boxOf(*scene().findWidget(screens::kBanner), scene().screen);
    float top = 0.0f;
    for (const Transform& pose : poses) top = std::max(top, roadTop(pose, window));
    EXPECT_GT(top, window.y * 0.5f) << "the road reaches up the picture";
    EXPECT_GT(banner.min.y, top) << "the banner lies on the road";
    EXPECT_TRUE(banner.inside({{0, 0}, window}));
  }
}

}  // namespace
}  // namespace hh
