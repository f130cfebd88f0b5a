#include "platform/gl/glyph_atlas.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <fmt/format.h>

#include <algorithm>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/assets.hpp"
#include "platform/threads.hpp"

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

LibraryHandle startFreeType() {
  FT_Library raw = nullptr;
  if (FT_Init_FreeType(&raw) != 0) throw std::runtime_error("FreeType cannot start");
  return LibraryHandle(raw);
}

// One glyph as FreeType rendered it, before it has a place in the atlas.
struct Rendered {
  float advance = 0.0f;
  float height = 0.0f;  // of the outline
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<std::uint8_t> field;  // rows top down
};

// Rendering a distance field is slow, and each glyph is its own: the glyphs
// are shared out among threads, each with a FreeType of its own (one
// library is not to be used by two threads at once).
std::vector<Rendered> render(const std::filesystem::path& font, char32_t from, char32_t to) {
  const LibraryHandle library = startFreeType();
  FT_Int spread = GlyphAtlas::kSpread;
  FT_Property_Set(library.get(), "sdf", "spread", &spread);
  FT_Property_Set(library.get(), "bsdf", "spread", &spread);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), font.c_str(), 0, &rawFace) != 0)
    throw std::runtime_error(fmt::format("cannot read the font {}", font.string()));
  const FaceHandle face(rawFace);
  FT_Set_Pixel_Sizes(face.get(), 0, GlyphAtlas::kEm);
  std::vector<Rendered> glyphs(to - from);
  for (char32_t c = from; c < to; ++c) {
    Rendered& g = glyphs[c - from];
    if (FT_Load_Char(face.get(), c, FT_LOAD_DEFAULT) != 0) continue;
    FT_GlyphSlot slot = face->glyph;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.height = static_cast<float>(slot->metrics.height) / 64.0f;
    if (c == ' ' || FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) continue;
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.field.resize(static_cast<std::size_t>(g.width * g.rows));
    for (int y = 0; y < g.rows; ++y)
      std::copy_n(bm.buffer + y * bm.pitch, g.width, g.field.begin() + y * g.width);
  }
  return glyphs;
}

}  // namespace

GlyphAtlas::GlyphAtlas(const std::filesystem::path& displayFont, const std::filesystem::path& bodyFont)
    : pixels_(static_cast<std::size_t>(kSize.x * kSize.y), 0) {
  const std::filesystem::path* fonts[2] = {&displayFont, &bodyFont};
  const auto share = static_cast<char32_t>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));
  const char32_t step = (static_cast<char32_t>(kCount) + share - 1) / share;
  std::vector<std::future<std::vector<Rendered>>> parts[2];
  for (std::size_t f = 0; f < 2; ++f)
    for (char32_t from = kFirst; from <= kLast; from += step)
      parts[f].push_back(std::async(kOwnThread, render, *fonts[f], from, std::min(from + step, kLast + 1)));

  // Packed in the order of the characters, the same wherever each was rendered.
  glm::ivec2 pen{kGap, kGap};
  int rowHeight = 0;
  for (std::size_t f = 0; f < 2; ++f) {
    char32_t c = kFirst;
    for (auto& part : parts[f])
      for (const Rendered& r : part.get()) {
        Glyph& g = glyphs_[f][c - kFirst];
        if (c == 'H') capHeights_[f] = r.height;
        ++c;
        g.advance = r.advance;
        if (r.field.empty()) continue;
        const int w = r.width, h = r.rows;
        if (pen.x + w + kGap > kSize.x) {
          pen = {kGap, pen.y + rowHeight + kGap};
          rowHeight = 0;
        }
        if (pen.y + h + kGap > kSize.y)
          throw std::runtime_error(fmt::format("the glyphs of {} do not fit the atlas", fonts[f]->string()));
        // FreeType's rows run top down; the atlas's bottom up, like GL's.
        for (int y = 0; y < h; ++y)
          std::copy_n(r.field.begin() + y * w, w,
                      pixels_.begin() + static_cast<std::ptrdiff_t>((pen.y + h - 1 - y) * kSize.x + pen.x));
        const glm::vec2 atlas{kSize};
        g.uvMin = glm::vec2{pen} / atlas;
        g.uvMax = glm::vec2{pen + glm::ivec2{w, h}} / atlas;
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        g.offset = {static_cast<float>(r.left), static_cast<float>(r.top - h)};
        pen.x += w + kGap;
        rowHeight = std::max(rowHeight, h);
      }
  }
}

GlyphAtlas::GlyphAtlas(const Glyphs& glyphs, const std::array<float, 2>& capHeights, std::vector<std::uint8_t> pixels)
    : glyphs_(glyphs), capHeights_(capHeights), pixels_(std::move(pixels)) {
  if (pixels_.size() != static_cast<std::size_t>(kSize.x * kSize.y))
    throw std::logic_error("glyph pixels of the wrong size");
}

std::filesystem::path GlyphAtlas::displayFontFile() { return assetsDir() / "fonts" / "display.otf"; }
std::filesystem::path GlyphAtlas::bodyFontFile() { return assetsDir() / "fonts" / "body.ttf"; }

GlyphAtlas GlyphAtlas::fromAssets() { return GlyphAtlas(displayFontFile(), bodyFontFile()); }

std::string GlyphAtlas::recipe() {
  const LibraryHandle library = startFreeType();
  FT_Int major = 0, minor = 0, patch = 0;
  FT_Library_Version(library.get(), &major, &minor, &patch);
  return fmt::format("FreeType {}.{}.{} sdf em {} spread {} gap {} characters {}-{} in {}x{}", major, minor, patch,
                     kEm, kSpread, kGap, static_cast<unsigned>(kFirst), static_cast<unsigned>(kLast), kSize.x,
                     kSize.y);
}

const Glyph& GlyphAtlas::glyph(Font font, char32_t c) const {
  if (c < kFirst || c > kLast) c = '?';
  return glyphs_[static_cast<std::size_t>(font)][c - kFirst];
}

}  // namespace hh::gl
