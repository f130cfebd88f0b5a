/*
 * Builds the camera's matrices from its pose and maps world points to pixels through their
 * product.
 */
#include "platform/gl/camera.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hh::gl {

CameraView cameraView(const Transform& camera, float verticalFovDegrees, float aspect) {
  CameraView v;
  v.position = camera.position;
  const glm::mat4 pose = glm::translate(glm::mat4{1.0f}, camera.position) * glm::mat4_cast(camera.rotation);
  // The pose takes camera space to the world; the view needs the opposite.
  v.view = glm::inverse(pose);
  // Looking along +z with x to the right is a left-handed view.
  v.projection = glm::perspectiveLH_NO(glm::radians(verticalFovDegrees), aspect, kNearPlane, kFarPlane);
  v.viewProjection = v.projection * v.view;
  return v;
}

glm::vec2 pixelOf(const CameraView& camera, glm::vec3 world, glm::ivec2 size) {
  const glm::vec4 clip = camera.viewProjection * glm::vec4{world, 1.0f};
  const glm::vec2 ndc = glm::vec2{clip} / clip.w;
  // Clip space has y up and pixels count down, hence the flip: in 1280 by 720, (0, 0) gives (640,
  // 360) and y = 1 gives row 0.
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(size.x), (0.5f - ndc.y * 0.5f) * static_cast<float>(size.y)};
}

}  // namespace hh::gl
