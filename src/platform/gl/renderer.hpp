#pragma once
#include "platform/gl/linked.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/gl/camera.hpp"
#include "platform/gl/model_cache.hpp"
#include "platform/gl/overlay_pass.hpp"
#include "platform/gl/pose_blend.hpp"
#include "platform/gl/program.hpp"
#include "platform/gl/visibility.hpp"
#include "platform/scene.hpp"

namespace hh::gl {

// Draws a scene (it only reads it, though through handles that could
// write) from the scene's camera: the world lit
// by the sun, soft shadows on the road, the sky, then the flat overlay.
// Needs a current GL 3.3 core or GL ES 3.0 context for its whole life.
class Renderer {
 public:
  Renderer();

  // Draws into the bound framebuffer, of the given size in pixels, every
  // object a fraction of the way from its pose at the start of the scene's
  // last frame to its pose now (1: as it is now).
  void draw(Scene& scene, float fraction, glm::ivec2 size);

  // The camera of the last drawing.
  const CameraView& lastView() const { return view_; }
  // What the GL says it is, e.g. "llvmpipe (LLVM 15.0.6, 256 bits), 4.5 (Core Profile) Mesa 22.3.6".
  static std::string glDescription();

 private:
  struct Item {
    const GpuModel* gpu;
    const Model* model;
    Transform pose;
    glm::mat4 matrix;
    glm::vec3 tint;
    float farEdge;  // how far the far side of its bounding sphere lies ahead
  };
  void collect(Scene& scene, float fraction, const Visibility& visible);
  void drawWorld(double seconds, const Visibility& visible);
  void drawShadows();
  void drawSky();

  Program world_;
  Program sky_;
  Program shadow_;
  VertexArray empty_;  // the sky's triangle needs no vertices, only a bound array
  VertexArray shadowArray_;
  Buffer shadowVertices_;
  ModelCache models_;
  PoseBlend poses_;
  OverlayPass overlay_;
  CameraView view_;
  WorldLook look_;  // the scene's, as of this frame
  std::vector<Item> items_;
  std::vector<float> shadowData_;
};

}  // namespace hh::gl
