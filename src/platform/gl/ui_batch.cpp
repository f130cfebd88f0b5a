/*
 * Builds a frame's UI geometry on the CPU by appending four vertices for each quad. Boxes carry
 * their half size and local place so the shader can measure them, while pictures and glyphs carry
 * places in the atlas. Fading, moving and darkening rewrite vertices already appended, from a
 * given quad to the end, so they must run before quads that should stay unaffected are added.
 */
#include "platform/gl/ui_batch.hpp"

#include <algorithm>
#include <cmath>

#include "platform/gl/ui_atlas.hpp"
#include "platform/gl/ui_shaders.hpp"

namespace hh::gl {

namespace {

// Rounds to the nearest step, so 0.5 gives 128. The clamp comes first because converting a float
// outside the byte's range is undefined.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

void UiBatch::corner(glm::vec2 position, glm::vec2 uv, glm::vec2 local, glm::vec4 color, glm::vec4 outline,
                     glm::vec4 params) {
  vertices_.push_back({position,
                       uv,
                       local,
                       {byte(color.r), byte(color.g), byte(color.b), byte(color.a)},
                       {byte(outline.r), byte(outline.g), byte(outline.b), byte(outline.a)},
                       params});
}

void UiBatch::ease(std::size_t first, float alpha, glm::vec2 by) {
  for (std::size_t v = first * 4; v < vertices_.size(); ++v) {
    UiVertex& c = vertices_[v];
    c.position += by;
    c.color[3] = static_cast<std::uint8_t>(static_cast<float>(c.color[3]) * alpha + 0.5f);
    c.outline[3] = static_cast<std::uint8_t>(static_cast<float>(c.outline[3]) * alpha + 0.5f);
  }
}

void UiBatch::darken(std::size_t first, float by) {
  for (std::size_t v = first * 4; v < vertices_.size(); ++v)
    for (std::uint8_t* c : {vertices_[v].color, vertices_[v].outline})
      for (int i = 0; i < 3; ++i) c[i] = static_cast<std::uint8_t>(static_cast<float>(c[i]) * by + 0.5f);
}

void UiBatch::box(const ui::Box& b, glm::vec4 fill, float radius, glm::vec4 rim, float rimWidth, float softness) {
  // The quad reaches past the box by its softness, so a blurred edge is not cut off.
  const glm::vec2 half = b.size() * 0.5f;
  const glm::vec2 c = b.centre();
  // The extra pixel leaves room for the smoothed edge even at softness 0. With half size 50 by 20
  // and softness 4, the corners lie at 55 by 25.
  const float pad = softness + 1.0f;
  const glm::vec4 params{shaders::kBoxQuad, radius, rimWidth, softness};
  for (glm::vec2 s : {glm::vec2{-1, -1}, glm::vec2{1, -1}, glm::vec2{1, 1}, glm::vec2{-1, 1}}) {
    const glm::vec2 local = s * (half + pad);
    // The half size is the same at all four corners, so it stays constant across the quad while
    // `local` varies.
    corner(c + local, half, local, fill, rim, params);
  }
}

void UiBatch::picture(int kind, glm::vec2 centre, float half, glm::vec4 color, float turn, glm::vec4 outline,
                      float outlineWidth) {
  glm::vec2 uvMin, uvMax;
  UiAtlas::pictureCell(kind, uvMin, uvMax);
  const float reach = half * UiAtlas::kReach;
  // Never wider than the stored distances reach.
  outlineWidth = std::min(outlineWidth, half * (UiAtlas::kReach - 1.0f));
  const float c = std::cos(turn), s = std::sin(turn);
  const glm::vec4 params{shaders::kAtlasQuad, UiAtlas::pictureScale(half), outlineWidth, 0.0f};
  const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  // Same order round the quad as `corners`, or the picture would come out mirrored or twisted.
  const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  for (int i = 0; i < 4; ++i) {
    // The corner turns on screen and keeps its place in the cell, so the picture turns.
    const glm::vec2 k = corners[i] * reach;
    corner(centre + glm::vec2{k.x * c - k.y * s, k.x * s + k.y * c}, uvs[i], {}, color, outline, params);
  }
}

void UiBatch::glyph(const ui::Box& b, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, glm::vec4 outline,
                    float scale, float outlineWidth) {
  // The local place stays empty below, as the shader reads it for boxes alone.
  const glm::vec4 params{shaders::kAtlasQuad, scale, outlineWidth, 0.0f};
  corner(b.min, uvMin, {}, color, outline, params);
  corner({b.max.x, b.min.y}, {uvMax.x, uvMin.y}, {}, color, outline, params);
  corner(b.max, uvMax, {}, color, outline, params);
  corner({b.min.x, b.max.y}, {uvMin.x, uvMax.y}, {}, color, outline, params);
}

}  // namespace hh::gl
