#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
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

  // Throws std::runtime_error naming the font file that cannot be read.
  GlyphAtlas(const std::filesystem::path& displayFont, const std::filesystem::path& bodyFont);
  // Loads the game's own two fonts from its assets.
  static GlyphAtlas fromAssets();

  // A character outside the atlas draws as '?'.
  const Glyph& glyph(Font font, char32_t c) const;
  // From the baseline up to the top of a capital letter, in atlas pixels.
  float capHeight(Font font) const { return capHeight_[static_cast<std::size_t>(font)]; }
  glm::ivec2 size() const { return size_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  static constexpr std::size_t kCount = kLast - kFirst + 1;
  std::array<std::array<Glyph, kCount>, 2> glyphs_;
  std::array<float, 2> capHeight_{};
  glm::ivec2 size_{1024, 512};
  std::vector<std::uint8_t> pixels_;
};

}  // namespace hh::gl
