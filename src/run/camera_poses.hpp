#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/game_object.hpp"
#include "platform/math.hpp"

namespace hh {

// The menu's view: in front of the car, looking back at it.
inline const glm::vec3 kCameraHome{0.0f, 2.5f, 9.0f};
inline const glm::quat kCameraHomeRotation = eulerDegrees(0, 180, 0);

// The run's view: above and behind the car, pitched 24 degrees down. The
// start-of-run camera move turns the menu's view by kRunCameraTurn (degrees)
// and ends here.
inline const glm::vec3 kRunCameraPosition{0.0f, 10.0f, -14.0f};
inline const glm::vec3 kRunCameraTurn{24.0f, 180.0f, 0.0f};
inline glm::quat runCameraRotation() {
  return kCameraHomeRotation * eulerDegrees(kRunCameraTurn.x, kRunCameraTurn.y, kRunCameraTurn.z);
}

// Puts the camera where the start-of-run camera move ends, for runs that
// start without it.
inline void placeCameraForRun(GameObject camera) {
  camera.setRotation(runCameraRotation());
  camera.setPosition(kRunCameraPosition);
}

// During a run the camera follows the car's lane by this much of each lane,
// and rises to this height while the rocket flies.
inline constexpr float kCameraLaneX = 2.0f;
inline constexpr float kRocketCameraY = 13.0f;

}  // namespace hh
