#include "platform/gl/glyph_atlas.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <fmt/format.h>

#include <memory>
#include <stdexcept>

#include "platform/assets.hpp"

namespace hh::gl {

namespace {

struct LibraryDone {
  void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
struct FaceDone {
  void operator()(FT_Face f) const { FT_Done_Face(f); }
};
using LibraryHandle = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDone>;
using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDone>;

// Glyphs are packed in rows, left to right, with a gap so that sampling at
// an edge never reaches a neighbour.
constexpr int kGap = 2;

}  // namespace

GlyphAtlas::GlyphAtlas(const std::filesystem::path& displayFont, const std::filesystem::path& bodyFont) {
  FT_Library raw = nullptr;
  if (FT_Init_FreeType(&raw) != 0) throw std::runtime_error("FreeType cannot start");
  LibraryHandle library(raw);
  FT_Int spread = kSpread;
  FT_Property_Set(library.get(), "sdf", "spread", &spread);
  FT_Property_Set(library.get(), "bsdf", "spread", &spread);

  pixels_.assign(static_cast<std::size_t>(size_.x * size_.y), 0);
  glm::ivec2 pen{kGap, kGap};
  int rowHeight = 0;
  const std::filesystem::path* fonts[2] = {&displayFont, &bodyFont};
  for (std::size_t f = 0; f < 2; ++f) {
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fonts[f]->c_str(), 0, &rawFace) != 0)
      throw std::runtime_error(fmt::format("cannot read the font {}", fonts[f]->string()));
    FaceHandle face(rawFace);
    FT_Set_Pixel_Sizes(face.get(), 0, kEm);
    for (char32_t c = kFirst; c <= kLast; ++c) {
      Glyph& g = glyphs_[f][c - kFirst];
      if (FT_Load_Char(face.get(), c, FT_LOAD_DEFAULT) != 0) continue;
      FT_GlyphSlot slot = face->glyph;
      g.advance = static_cast<float>(slot->advance.x) / 64.0f;
      if (c == 'H') capHeight_[f] = static_cast<float>(slot->metrics.height) / 64.0f;
      if (c == ' ' || FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) continue;
      const FT_Bitmap& bm = slot->bitmap;
      const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
      if (pen.x + w + kGap > size_.x) {
        pen = {kGap, pen.y + rowHeight + kGap};
        rowHeight = 0;
      }
      if (pen.y + h + kGap > size_.y)
        throw std::runtime_error(fmt::format("the glyphs of {} do not fit the atlas", fonts[f]->string()));
      // FreeType's rows run top down; the atlas's bottom up, like GL's.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          pixels_[static_cast<std::size_t>((pen.y + h - 1 - y) * size_.x + pen.x + x)] =
              bm.buffer[y * bm.pitch + x];
      const glm::vec2 atlas{size_};
      g.uvMin = glm::vec2{pen} / atlas;
      g.uvMax = glm::vec2{pen + glm::ivec2{w, h}} / atlas;
      g.size = {static_cast<float>(w), static_cast<float>(h)};
      g.offset = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - h)};
      pen.x += w + kGap;
      rowHeight = std::max(rowHeight, h);
    }
  }
}

GlyphAtlas GlyphAtlas::fromAssets() {
  const std::filesystem::path fonts = assetsDir() / "fonts";
  return GlyphAtlas(fonts / "display.otf", fonts / "body.ttf");
}

const Glyph& GlyphAtlas::glyph(Font font, char32_t c) const {
  if (c < kFirst || c > kLast) c = '?';
  return glyphs_[static_cast<std::size_t>(font)][c - kFirst];
}

}  // namespace hh::gl
