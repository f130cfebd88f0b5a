#pragma once
#include "platform/gl/linked.hpp"

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/gl/camera.hpp"
#include "platform/model.hpp"

namespace hh::gl {

struct Sphere {
  glm::vec3 center{0.0f};
  float radius = 0.0f;
};

// The sphere around a mesh's vertices (around their box: quick, and close
// enough to leave out what lies off screen).
Sphere sphereAround(const Mesh& mesh);
// Grows a part's sphere to hold it wherever its own motion takes it.
Sphere sphereWithMotion(Sphere sphere, const PartMotion& motion);

// What the camera can see: inside the picture's frustum and nearer than the
// haze hides everything (beyond it the world has the sky's colour, which the
// sky pass gives those pixels anyway).
class Visibility {
 public:
  Visibility(const CameraView& camera, float hazeFull);
  bool sees(const Sphere& world) const;

 private:
  std::array<glm::vec4, 6> planes_;
  glm::vec3 eye_;
  float hazeFull_;
};

}  // namespace hh::gl
