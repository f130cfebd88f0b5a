#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/ui/screen.hpp"

namespace hh::gl {

// One corner of a quad of the UI shader (see ui_shaders.hpp).
struct UiVertex {
  glm::vec2 position;  // window pixels, y up
  glm::vec2 uv;        // atlas place, or a box's or picture's half size
  glm::vec2 local;     // a box's pixels from its centre, or a picture's own units
  std::uint8_t color[4];
  std::uint8_t outline[4];
  glm::vec4 params;  // kind, glyph scale or corner radius, outline width, softness
};

// The quads of one frame's UI, in drawing order: four corners each, drawn
// as two triangles by a shared index list. Clearing keeps the storage, so a
// frame like the last allocates nothing.
class UiBatch {
 public:
  void clear() { vertices_.clear(); }
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  std::size_t quads() const { return vertices_.size() / 4; }
  // Fades the quads from `first` on by `alpha` and moves them by `by`: a
  // screen easing in.
  void ease(std::size_t first, float alpha, glm::vec2 by);
  // Darkens the quads from `first` on: a button held down.
  void darken(std::size_t first, float by);

  // A rounded box with a rim inside it; softness blurs its edge (a shadow).
  void box(const ui::Box& b, glm::vec4 fill, float radius, glm::vec4 rim = {}, float rimWidth = 0.0f,
           float softness = 0.0f);
  // A picture of the shader centred on a point, half its size across, turned
  // anticlockwise by turn radians, with an outline outside it.
  void picture(int kind, glm::vec2 centre, float half, glm::vec4 color, float turn = 0.0f, glm::vec4 outline = {},
               float outlineWidth = 0.0f);
  // A glyph's quad from the atlas; scale turns atlas distance steps into pixels.
  void glyph(const ui::Box& b, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, glm::vec4 outline, float scale,
             float outlineWidth);

 private:
  void corner(glm::vec2 position, glm::vec2 uv, glm::vec2 local, glm::vec4 color, glm::vec4 outline, glm::vec4 params);
  std::vector<UiVertex> vertices_;
};

}  // namespace hh::gl
