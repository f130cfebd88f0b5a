#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/gl/camera.hpp"
#include "platform/scene.hpp"
#include "run/camera_poses.hpp"
#include "support/picture.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace hh {
namespace {

// The game in its window under a virtual display: the autopilot presses
// Start, the three-second intro plays and the run drives for two seconds (no
// traffic reaches the car that soon), then its last frame as a picture.
TEST(SmokeTest, PlayDrawsTheSkyTheRoadAndTheCar) {
  if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  test::TempDir dir;
  const auto shot = dir.path() / "shot.png";
  const std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' " + test::quoted(HH_BINARY) +
                              " play --seed 1 --autopilot --data-dir " +
                              test::quoted((dir.path() / "data").string()) + " --screenshot " +
                              test::quoted(shot.string()) + " --frames 300 >/dev/null 2>" +
                              test::quoted((dir.path() / "err.txt").string()) + " </dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << test::readFile(dir.path() / "err.txt");

  const test::Picture pic = test::Picture::load(shot);
  ASSERT_TRUE(pic.rgb) << "no picture at " << shot;
  ASSERT_EQ(pic.width, 540);
  ASSERT_EQ(pic.height, 960);

  // The camera of a run follows the car from lane to lane, so where the car
  // shows on screen does not depend on its lane: take the middle one.
  const gl::CameraView view = gl::cameraView({kRunCameraPosition, runCameraRotation()}, kFieldOfView, 540.0f / 960.0f);
  auto pixel = [&](glm::vec3 world) { return pic.at(gl::pixelOf(view, world, {pic.width, pic.height})); };

  const glm::ivec3 sky = pic.at({pic.width / 2, 4});  // the top of the picture
  EXPECT_GT(sky.b, 180) << "sky";
  EXPECT_GT(sky.b, sky.r) << "sky";

  // The roof and the bonnet, beside the white stripes: the hero's red.
  for (glm::vec3 onCar : {glm::vec3{0.6f, 1.5f, -0.4f}, glm::vec3{-0.6f, 1.5f, -0.4f}, glm::vec3{0.6f, 0.9f, 1.5f}}) {
    const glm::ivec3 c = pixel(onCar);
    EXPECT_GT(c.r, 150) << "car at " << onCar.x << "," << onCar.y << "," << onCar.z;
    EXPECT_LT(c.g, 90) << "car";
    EXPECT_LT(c.b, 90) << "car";
  }

  // Grey asphalt around the car, beside it and behind it.
  for (glm::vec3 road : {glm::vec3{1.7f, 0.0f, 0.0f}, glm::vec3{-1.7f, 0.0f, 0.0f}, glm::vec3{0.0f, 0.0f, -5.0f}}) {
    const glm::ivec3 c = pixel(road);
    EXPECT_LT(std::abs(c.r - c.b), 30) << "road at " << road.x << "," << road.z;
    EXPECT_LT(std::abs(c.g - c.b), 30) << "road";
    EXPECT_GT(c.r, 35) << "road";
    EXPECT_LT(c.r, 130) << "road";
  }
}

}  // namespace
}  // namespace hh
