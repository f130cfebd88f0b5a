#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/gl/gl_object.hpp"
#include "platform/gl/glyph_atlas.hpp"

namespace hh::gl {

// What the UI texture is made of on our side: the glyphs, and the pictures'
// cells.
struct UiAtlasParts {
  GlyphAtlas glyphs;
  std::vector<std::uint8_t> pictures;  // the rows above the glyphs
};

// The one texture of the user interface: the glyphs in its lower half, the
// pictures baked from their distance functions in cells of its upper half,
// both stored as distance fields alike, so that text and pictures draw with
// the same sampling in the same draw.
class UiAtlas {
 public:
  static constexpr int kCell = 128;
  // A picture's square spans -1..1 in its own units; its cell reaches past
  // that for the outline, and stores distances out to this far.
  static constexpr float kReach = 1.25f;
  static constexpr float kRange = 0.3f;

  // Needs a current GL context. Uploads the parts, which must be whole.
  explicit UiAtlas(const UiAtlasParts& parts);

  // The pictures' rows: each picture's distance field in its cell, bottom up
  // like GL's rows, 128 on the edge and more inside; cells past the last
  // picture hold 0. Several cells at a time, on threads of their own.
  static std::vector<std::uint8_t> bakePictures();

  GLuint texture() const { return texture_.get(); }
  // A glyph's place in this texture, from its place in the glyph atlas.
  glm::vec2 glyphUv(glm::vec2 glyphAtlasUv) const { return glyphAtlasUv * glyphShare_; }
  // A picture's cell in this texture.
  static void pictureCell(int kind, glm::vec2& uvMin, glm::vec2& uvMax);
  // Pixels on screen per step of the stored value, for a picture half across.
  static float pictureScale(float half) { return 255.0f / 127.0f * kRange * half; }
  // Bytes of the pictures' rows.
  static std::size_t pictureBytes();
  // What the pictures depend on besides their distance functions: the
  // sizes above.
  static std::string recipe();

 private:
  Texture texture_;
  glm::vec2 glyphShare_{1.0f};
};

}  // namespace hh::gl
