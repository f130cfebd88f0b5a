#pragma once
#include "platform/gl/linked.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/transform.hpp"

namespace hh::gl {

// What the scene's camera sees. The camera looks along its own +z with +y
// up and +x to the right of the picture, so that the lane at x = -4.5 is
// on the left of the screen when the camera looks down the road.
struct CameraView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 position{0.0f};
};

constexpr float kNearPlane = 0.3f;
constexpr float kFarPlane = 600.0f;

CameraView cameraView(const Transform& camera, float verticalFovDegrees, float aspect);

// Where a world point shows in a picture of the given size: pixels from the
// top left corner. Points behind the camera give no useful answer.
glm::vec2 pixelOf(const CameraView& camera, glm::vec3 world, glm::ivec2 size);

}  // namespace hh::gl
