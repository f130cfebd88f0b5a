#pragma once
#include <filesystem>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <string>

#include "platform/gl/camera.hpp"
#include "platform/gl/gl_object.hpp"
#include "platform/gl/program.hpp"
#include "platform/world_look.hpp"

namespace hh::gl {

// The sky, painted into a picture of half the screen's size only when the
// camera turns or the screen changes size (the chase camera never turns in
// a run; it only slides with the car's lane and rises with the rocket, and
// the sky, at no distance, stays where it is), and shown from there behind
// the world. Its
// gradient and soft clouds look the same at half the size; its noise, a
// few octaves of it, was the costliest shading of the whole frame.
class SkyLayer {
 public:
  // `prelude` goes before the showing shader's source, as before the world's
  // (see FrameTarget::worldPrelude).
  SkyLayer(const std::filesystem::path& cacheDir, const std::string& prelude);

  // Draws it into the bound framebuffer of `size` where the depth buffer
  // is still empty; leaves that framebuffer bound. Below the horizon it
  // shows nothing but the haze, which the picture is to be cleared to (the
  // sky colour at the horizon), unless a low sun's glow reaches down there.
  void draw(const CameraView& view, const WorldLook& look, glm::ivec2 size);

 private:
  void paint(const CameraView& view, const WorldLook& look, glm::ivec2 size);

  Program paint_;
  Program show_;
  GLint screenToWorldAt_, cameraAt_, skyTopAt_, hazeAt_, toSunAt_, sunColorAt_, skyAt_;
  VertexArray empty_;  // the screen's triangle needs no vertices, only a bound array
  Framebuffer framebuffer_;
  Texture picture_;
  glm::ivec2 paintedSize_{0};
  glm::mat4 paintedTurn_{0.0f};  // the view's projection and turn, without its place
};

}  // namespace hh::gl
