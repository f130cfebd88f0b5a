#include "platform/gl/ui_atlas_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gl/ui_shaders.hpp"
#include "support/fifo_in_place.hpp"
#include "support/temp_dir.hpp"

namespace hh::gl {
namespace {

namespace fs = std::filesystem;

// The atlas file through real files in a folder of the test's own, with
// copies of the game's fonts that a case may change, written as the build
// writes it.
class UiAtlasFileTest : public ::testing::Test {
 protected:
  UiAtlasFileTest() {
    fs::copy_file(GlyphAtlas::displayFontFile(), display);
    fs::copy_file(GlyphAtlas::bodyFontFile(), body);
  }
  UiAtlasParts load() { return loadUiAtlas(file, log, display, body, extra); }
  std::vector<std::string> logged() {
    std::vector<std::string> texts;
    for (const Log::Line& line : log.take()) texts.push_back(line.text);
    return texts;
  }
  static void expectSame(const UiAtlasParts& a, const UiAtlasParts& b) {
    EXPECT_EQ(a.pictures, b.pictures);
    EXPECT_EQ(a.glyphs.pixels(), b.glyphs.pixels());
    for (Font font : {Font::Display, Font::Body}) {
      EXPECT_EQ(a.glyphs.capHeight(font), b.glyphs.capHeight(font));
      for (char32_t c = GlyphAtlas::kFirst; c <= GlyphAtlas::kLast; ++c) {
        const Glyph &x = a.glyphs.glyph(font, c), &y = b.glyphs.glyph(font, c);
        ASSERT_TRUE(same(x, y)) << static_cast<char>(c);
      }
    }
    const GlyphAtlas::Extras &ax = a.glyphs.extras(), &bx = b.glyphs.extras();
    ASSERT_EQ(ax.size(), bx.size());
    for (std::size_t i = 0; i < ax.size(); ++i) {
      EXPECT_EQ(ax[i].character, bx[i].character);
      EXPECT_TRUE(same(ax[i].glyph, bx[i].glyph)) << static_cast<unsigned>(ax[i].character);
    }
  }
  static bool same(const Glyph& x, const Glyph& y) {
    return x.uvMin == y.uvMin && x.uvMax == y.uvMax && x.offset == y.offset && x.size == y.size &&
           x.advance == y.advance;
  }
  // After a missing, stale or damaged file: one line naming the file and
  // what was wrong, and the atlas baked afresh from the fonts as they are.
  void expectBakedAfreshSaying(const std::string& what) {
    const UiAtlasParts made = load();
    const std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(what), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    expectSame(made, bakeUiAtlas(display, body, extra));
  }

  test::TempDir dir;
  const fs::path file = dir.path() / "ui.atlas";
  const fs::path display = dir.path() / "display.otf";
  const fs::path body = dir.path() / "body.ttf";
  // The banner's characters beyond ASCII: none, as for the shipped atlas,
  // unless a case gives some.
  std::u32string extra;
  Log log;
};

TEST_F(UiAtlasFileTest, AWrittenAtlasIsReadBackAsItWasMadeWithoutAWord) {
  const UiAtlasParts made = bakeUiAtlas(display, body);
  writeUiAtlas(made, file, display, body);
  expectSame(load(), made);
  EXPECT_TRUE(logged().empty());
  EXPECT_FALSE(fs::exists(file.string() + ".part")) << "nothing is left aside";
}

// An atlas made for a banner's characters keeps their glyphs too.
TEST_F(UiAtlasFileTest, AnAtlasWithABannersCharactersIsReadBackWithThem) {
  extra = GlyphAtlas::charactersBeyondAscii("\u03a9\u0436\u4e2d\u00e9");
  const UiAtlasParts made = bakeUiAtlas(display, body, extra);
  EXPECT_EQ(made.glyphs.extras().size(), 4u) << "the three the body font has, and the replacement";
  writeUiAtlas(made, file, display, body, extra);
  expectSame(load(), made);
  EXPECT_TRUE(logged().empty());
}

// What the build ships is read as it is, with the game's own fonts.
TEST_F(UiAtlasFileTest, TheShippedAtlasIsWholeAndOfTheGamesFonts) {
  EXPECT_EQ(uiAtlasFile().parent_path(), GlyphAtlas::displayFontFile().parent_path());
  const UiAtlasParts shipped = loadUiAtlas(log);
  EXPECT_TRUE(logged().empty());
  expectSame(shipped, bakeUiAtlas());
}

TEST_F(UiAtlasFileTest, AMissingAtlasIsNamedInTheLogAndBakedAfresh) { expectBakedAfreshSaying("missing"); }

TEST_F(UiAtlasFileTest, AnAtlasMadeFromOtherFontsIsStaleAndBakedAfresh) {
  const struct {
    const char* what;
    std::function<void(const fs::path& display, const fs::path& body)> change;
  } cases[] = {
      {"another banner's characters",
       [&](const fs::path&, const fs::path&) { extra = GlyphAtlas::charactersBeyondAscii("\u00e8"); }},
      // A font changed in place, under the same name: its bytes are the key.
      {"a font's bytes", [](const fs::path&, const fs::path& b) { std::ofstream(b, std::ios::app) << '\0'; }},
      {"the fonts swapped", [](const fs::path& d, const fs::path& b) {
         fs::rename(d, d.string() + ".was");
         fs::rename(b, d);
         fs::rename(d.string() + ".was", b);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeUiAtlas(bakeUiAtlas(display, body), file, display, body);
    c.change(display, body);
    expectBakedAfreshSaying("stale");
    extra.clear();
  }
}

TEST_F(UiAtlasFileTest, ADamagedAtlasIsNamedInTheLogAndBakedAfresh) {
  const struct {
    const char* what;
    std::function<void(std::string& bytes)> damage;
  } cases[] = {
      {"empty", [](std::string& b) { b.clear(); }},
      {"not an atlas file", [](std::string& b) { b = "a note someone left"; }},
      {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
      {"too long", [](std::string& b) { b += "more"; }},
      {"a glyph pixel changed", [](std::string& b) { b[b.size() / 3] ^= 0x40; }},
      {"a picture pixel changed", [](std::string& b) { b[b.size() - 1000] ^= 0x40; }},
      {"the checksum changed", [](std::string& b) { b.back() ^= 0x01; }},
  };
  const UiAtlasParts made = bakeUiAtlas(display, body);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeUiAtlas(made, file, display, body);
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    c.damage(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    expectBakedAfreshSaying("damaged");
  }
}

// Each picture's cell holds its shape, inside and out, with its edge between
// (128 on the edge, more inside); the cells after the last are empty.
TEST(UiPicturesTest, EachCellHoldsItsPictureAndTheCellsAfterTheLastAreEmpty) {
  const std::vector<std::uint8_t> rows = UiAtlas::bakePictures();
  ASSERT_EQ(rows.size(), UiAtlas::pictureBytes());
  const int width = GlyphAtlas::kSize.x, cellsPerRow = width / UiAtlas::kCell;
  const auto cell = [&](int i) {
    int inside = 0, outside = 0;
    for (int y = 0; y < UiAtlas::kCell; ++y)
      for (int x = 0; x < UiAtlas::kCell; ++x) {
        const std::size_t at = static_cast<std::size_t>(((i / cellsPerRow) * UiAtlas::kCell + y) * width +
                                                        (i % cellsPerRow) * UiAtlas::kCell + x);
        (rows[at] > 128 ? inside : outside) += 1;
      }
    return std::pair{inside, outside};
  };
  const int pictures = shaders::kPictureEnd - shaders::kDisc;
  for (int i = 0; i < pictures; ++i) {
    SCOPED_TRACE(shaders::kDisc + i);
    const auto [inside, outside] = cell(i);
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 100);
  }
  const int cells = static_cast<int>(rows.size()) / (UiAtlas::kCell * UiAtlas::kCell);
  for (int i = pictures; i < cells; ++i)
    for (int y = 0; y < UiAtlas::kCell; ++y)
      for (int x = 0; x < UiAtlas::kCell; ++x)
        ASSERT_EQ(rows[static_cast<std::size_t>(((i / cellsPerRow) * UiAtlas::kCell + y) * width +
                                                (i % cellsPerRow) * UiAtlas::kCell + x)],
                  0)
            << "cell " << i;
}

// Anything but a regular file in the atlas's place is a damaged atlas, never
// a start that waits on a FIFO or fails on a folder.
TEST_F(UiAtlasFileTest, AnythingButARegularFileInTheAtlassPlaceIsBakedAfresh) {
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
    fs::remove_all(file);
    std::optional<test::FifoInPlace> pipe;
    if (fifo)
      pipe.emplace(file);
    else
      fs::create_directory(file);
    expectBakedAfreshSaying("damaged (is ");
    if (pipe) {
      EXPECT_FALSE(pipe->aReaderWaited());
    }
  }
}

}  // namespace
}  // namespace hh::gl
