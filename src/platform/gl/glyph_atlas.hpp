#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/widgets.hpp"

namespace hh::gl {

// One glyph's place in the atlas and its metrics, in atlas pixels (y up).
struct Glyph {
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
  glm::vec2 offset{0.0f};  // from the pen on the baseline to the bitmap's bottom left
  glm::vec2 size{0.0f};    // of the bitmap, its distance margin included
  float advance = 0.0f;
};

// The printable ASCII glyphs of the two fonts as signed distance fields,
// rendered by FreeType's own SDF renderer into one single-channel picture:
// drawn at any size they keep sharp edges, and an outline is only a
// different threshold. 128 is the edge, more is inside.
class GlyphAtlas {
 public:
  static constexpr int kEm = 48;      // pixels per em the glyphs are rendered at
  static constexpr int kSpread = 8;   // pixels of distance the field holds on each side of the edge
  static constexpr char32_t kFirst = 32, kLast = 126;
  static constexpr std::size_t kCount = kLast - kFirst + 1;
  static constexpr glm::ivec2 kSize{1024, 512};
  using Glyphs = std::array<std::array<Glyph, kCount>, 2>;

  // Renders the glyphs, several at a time. Throws std::runtime_error naming
  // the font file that cannot be read.
  GlyphAtlas(const std::filesystem::path& displayFont, const std::filesystem::path& bodyFont);
  // Glyphs rendered before; pixels holds kSize of them.
  GlyphAtlas(const Glyphs& glyphs, const std::array<float, 2>& capHeights, std::vector<std::uint8_t> pixels);
  // The game's own two fonts, in its assets.
  static std::filesystem::path displayFontFile();
  static std::filesystem::path bodyFontFile();
  static GlyphAtlas fromAssets();
  // What the pixels depend on besides the fonts' bytes: the renderer's
  // version and the sizes above.
  static std::string recipe();

  // A character outside the atlas draws as '?'.
  const Glyph& glyph(Font font, char32_t c) const;
  // From the baseline up to the top of a capital letter, in atlas pixels.
  float capHeight(Font font) const { return capHeights_[static_cast<std::size_t>(font)]; }
  glm::ivec2 size() const { return kSize; }
  const Glyphs& glyphs() const { return glyphs_; }
  const std::array<float, 2>& capHeights() const { return capHeights_; }
  // Empty once dropped.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Lets the pixels go once the GL holds its own copy; the metrics stay.
  void dropPixels() { std::vector<std::uint8_t>().swap(pixels_); }

 private:
  Glyphs glyphs_;
  std::array<float, 2> capHeights_{};
  std::vector<std::uint8_t> pixels_;
};

}  // namespace hh::gl
