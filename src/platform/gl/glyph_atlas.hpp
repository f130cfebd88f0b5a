#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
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

// A glyph of the body font beyond the printable ASCII ones.
struct ExtraGlyph {
  char32_t character = 0;
  Glyph glyph;
};

// The printable ASCII glyphs of the two fonts as signed distance fields,
// rendered by FreeType's own SDF renderer into one single-channel picture:
// drawn at any size they keep sharp edges, and an outline is only a
// different threshold. 128 is the edge, more is inside. The body font, the
// banner's, also renders the other characters asked for (the banner's
// text) that it has, and a replacement glyph that each character it lacks
// is drawn with, once: its U+FFFD, else its white square U+25A1.
class GlyphAtlas {
 public:
  static constexpr int kEm = 48;      // pixels per em the glyphs are rendered at
  static constexpr int kSpread = 8;   // pixels of distance the field holds on each side of the edge
  static constexpr char32_t kFirst = 32, kLast = 126;
  static constexpr std::size_t kCount = kLast - kFirst + 1;
  // The ASCII glyphs take the lower half; the upper half holds a banner's
  // worth of others.
  static constexpr glm::ivec2 kSize{1024, 1024};
  using Glyphs = std::array<std::array<Glyph, kCount>, 2>;
  using Extras = std::vector<ExtraGlyph>;  // by character

  // Renders the glyphs, several at a time, and of `extra` those the body
  // font has and the atlas has room for. Throws std::runtime_error naming
  // the font file that cannot be read.
  GlyphAtlas(const std::filesystem::path& displayFont, const std::filesystem::path& bodyFont,
             std::u32string_view extra = {});
  // Glyphs rendered before; pixels holds kSize of them.
  GlyphAtlas(const Glyphs& glyphs, const std::array<float, 2>& capHeights, Extras extras,
             std::vector<std::uint8_t> pixels);
  // The game's own two fonts, in its assets.
  static std::filesystem::path displayFontFile();
  static std::filesystem::path bodyFontFile();
  static GlyphAtlas fromAssets(std::u32string_view extra = {});
  // What the pixels depend on besides the fonts' bytes and the characters
  // asked for: the renderer's version and the sizes above.
  static std::string recipe();

  // Whether a character is drawn at all: controls, the bidirectional
  // controls and the zero-width format characters are not.
  static bool drawn(char32_t c);
  // The characters of a UTF-8 text beyond the printable ASCII ones that are
  // drawn, each once, in order: what to ask the atlas for to draw the text.
  static std::u32string charactersBeyondAscii(std::string_view text);

  // A character the atlas lacks draws as the replacement glyph in the body
  // font, as '?' in the display font.
  const Glyph& glyph(Font font, char32_t c) const;
  const Extras& extras() const { return extras_; }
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
  const ExtraGlyph* extra(char32_t c) const;

  Glyphs glyphs_;
  std::array<float, 2> capHeights_{};
  Extras extras_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace hh::gl
