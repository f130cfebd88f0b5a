#include "platform/gl/glyph_atlas.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.hpp"

namespace hh::gl {
namespace {

// Built from the game's own fonts, found in the build's assets.
TEST(GlyphAtlasTest, HoldsEveryPrintableGlyphOfBothFontsAsDistanceFields) {
  const GlyphAtlas atlas = GlyphAtlas::fromAssets();
  const glm::vec2 size{atlas.size()};
  auto at = [&](glm::vec2 uv) {
    const glm::ivec2 p{uv * size};
    return static_cast<int>(atlas.pixels()[static_cast<std::size_t>(p.y * atlas.size().x + p.x)]);
  };
  for (Font font : {Font::Display, Font::Body}) {
    SCOPED_TRACE(font == Font::Display ? "display" : "body");
    EXPECT_GT(atlas.capHeight(font), GlyphAtlas::kEm * 0.5f);
    EXPECT_LT(atlas.capHeight(font), GlyphAtlas::kEm * 1.0f);
    for (char32_t c = '!'; c <= '~'; ++c) {
      const Glyph& g = atlas.glyph(font, c);
      ASSERT_GT(g.size.x, 2.0f * GlyphAtlas::kSpread) << static_cast<char>(c);
      ASSERT_GT(g.advance, 0.0f) << static_cast<char>(c);
    }
    // An "I" is solid in its middle and empty at the margin of its field.
    const Glyph& i = atlas.glyph(font, 'I');
    EXPECT_GT(at((i.uvMin + i.uvMax) * 0.5f), 160);
    EXPECT_LT(at(i.uvMin + glm::vec2{1.0f} / size), 100);
    // A space takes room but draws nothing.
    EXPECT_EQ(atlas.glyph(font, ' ').size.x, 0.0f);
    EXPECT_GT(atlas.glyph(font, ' ').advance, 0.0f);
  }
  // The two fonts are two faces, not one twice.
  EXPECT_NE(atlas.glyph(Font::Display, 'W').advance, atlas.glyph(Font::Body, 'W').advance);
  // Outside the atlas a character draws as the body font's replacement
  // glyph, its white square, and as a question mark in the display font.
  EXPECT_EQ(atlas.glyph(Font::Body, U'\u00e9').uvMin, atlas.glyph(Font::Body, U'\u25a1').uvMin);
  EXPECT_NE(atlas.glyph(Font::Body, U'\u25a1').uvMin, atlas.glyph(Font::Body, '?').uvMin);
  EXPECT_EQ(atlas.glyph(Font::Display, U'\u00e9').uvMin, atlas.glyph(Font::Display, '?').uvMin);
}

// Asked for a banner's characters, the body font renders those it has
// (Lato covers Latin, Greek and Cyrillic) and draws each it lacks with its
// replacement glyph; controls and bidirectional controls are never asked for.
TEST(GlyphAtlasTest, RendersTheBannersCharactersTheBodyFontHasAndOneReplacementForEachOther) {
  const std::u32string extra =
      GlyphAtlas::charactersBeyondAscii("Caf\u00e9 \u03a9mega \u0436\u0443\u043a \u4e2d\u6587\u4e2d \u202e\u200f\x07\u00e9");
  EXPECT_EQ(extra, U"\u00e9\u03a9\u0436\u0443\u043a\u4e2d\u6587");
  const GlyphAtlas atlas = GlyphAtlas::fromAssets(extra);
  const Glyph& replacement = atlas.glyph(Font::Body, U'\u25a1');
  ASSERT_GT(replacement.size.x, 0.0f);
  for (const char32_t c : {U'\u00e9', U'\u03a9', U'\u0436', U'\u0443', U'\u043a'}) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    const Glyph& g = atlas.glyph(Font::Body, c);
    EXPECT_GT(g.size.x, 2.0f * GlyphAtlas::kSpread);
    EXPECT_NE(g.uvMin, replacement.uvMin);
    EXPECT_NE(g.uvMin, atlas.glyph(Font::Body, '?').uvMin);
  }
  EXPECT_NE(atlas.glyph(Font::Body, U'\u00e9').uvMin, atlas.glyph(Font::Body, 'e').uvMin);
  for (const char32_t c : {U'\u4e2d', U'\u6587', U'\u00df'}) EXPECT_EQ(atlas.glyph(Font::Body, c).uvMin, replacement.uvMin);
  for (const char32_t c : {U'\u202e', U'\u200f', U'\u200b', U'\ufeff', U'\x07', U'\x9b'}) EXPECT_FALSE(GlyphAtlas::drawn(c));
  for (const char32_t c : {U'a', U'\u00e9', U'\u4e2d', U'\u25a1'}) EXPECT_TRUE(GlyphAtlas::drawn(c));
}

TEST(GlyphAtlasTest, AFontThatCannotBeReadIsNamed) {
  test::TempDir dir;
  const auto bad = dir.path() / "broken.ttf";
  std::ofstream(bad) << "not a font";
  try {
    GlyphAtlas atlas(bad, bad);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("broken.ttf"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace hh::gl
