#include "platform/gl/ui_atlas_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/fifo_in_place.hpp"
#include "support/temp_dir.hpp"

namespace hh::gl {
namespace {

namespace fs = std::filesystem;

// The atlas file through real files in a folder of the test's own, with
// copies of the game's fonts that a case may change. The pictures are put
// in as the GL would draw them: any bytes of the right length.
class UiAtlasFileTest : public ::testing::Test {
 protected:
  UiAtlasFileTest() {
    fs::copy_file(GlyphAtlas::displayFontFile(), display);
    fs::copy_file(GlyphAtlas::bodyFontFile(), body);
  }
  UiAtlasParts prepare() { return prepareUiAtlas(cache, log, display, body, extra); }
  // Made whole, as after the GL drew the pictures, and kept.
  static UiAtlasParts keptWhole(UiAtlasParts parts) {
    parts.pictures.resize(UiAtlas::pictureBytes());
    for (std::size_t i = 0; i < parts.pictures.size(); ++i) parts.pictures[i] = static_cast<std::uint8_t>(i * 7);
    keepUiAtlas(parts);
    return parts;
  }
  // What a first launch leaves.
  UiAtlasParts keptOnce() { return keptWhole(prepare()); }
  std::vector<std::string> logged() {
    std::vector<std::string> texts;
    for (const Log::Line& line : log.take()) texts.push_back(line.text);
    return texts;
  }
  static void expectSameGlyphs(const GlyphAtlas& a, const GlyphAtlas& b) {
    EXPECT_EQ(a.pixels(), b.pixels());
    for (Font font : {Font::Display, Font::Body}) {
      EXPECT_EQ(a.capHeight(font), b.capHeight(font));
      for (char32_t c = GlyphAtlas::kFirst; c <= GlyphAtlas::kLast; ++c) {
        const Glyph &x = a.glyph(font, c), &y = b.glyph(font, c);
        ASSERT_TRUE(same(x, y)) << static_cast<char>(c);
      }
    }
    ASSERT_EQ(a.extras().size(), b.extras().size());
    for (std::size_t i = 0; i < a.extras().size(); ++i) {
      EXPECT_EQ(a.extras()[i].character, b.extras()[i].character);
      EXPECT_TRUE(same(a.extras()[i].glyph, b.extras()[i].glyph)) << static_cast<unsigned>(a.extras()[i].character);
    }
  }
  static bool same(const Glyph& x, const Glyph& y) {
    return x.uvMin == y.uvMin && x.uvMax == y.uvMax && x.offset == y.offset && x.size == y.size &&
           x.advance == y.advance;
  }
  // After a stale or damaged file: the glyphs rendered afresh, to be kept
  // over it, and kept, read back at the next launch without a word.
  void expectMadeAfreshAndKeptAgain(UiAtlasParts made, const UiAtlasParts& before) {
    EXPECT_TRUE(made.pictures.empty());
    EXPECT_EQ(made.file, uiAtlasFile(cache));
    expectSameGlyphs(made.glyphs, before.glyphs);
    const UiAtlasParts whole = keptWhole(std::move(made));
    const UiAtlasParts next = prepare();
    EXPECT_EQ(next.pictures, whole.pictures);
    EXPECT_TRUE(logged().empty());
  }

  test::TempDir dir;
  // Not made beforehand: the cache folder may be missing at any launch.
  const fs::path cache = dir.path() / "cache";
  const fs::path display = dir.path() / "display.otf";
  const fs::path body = dir.path() / "body.ttf";
  // The banner's characters beyond ASCII.
  std::u32string extra = GlyphAtlas::charactersBeyondAscii("\u03a9\u0436\u4e2d\u00e9");
  Log log;
};

TEST_F(UiAtlasFileTest, AKeptAtlasIsReadBackAsItWasMadeWithoutAWord) {
  const UiAtlasParts first = keptOnce();
  EXPECT_TRUE(fs::is_regular_file(uiAtlasFile(cache)));
  const UiAtlasParts second = prepare();
  expectSameGlyphs(second.glyphs, first.glyphs);
  EXPECT_EQ(second.pictures, first.pictures);
  EXPECT_EQ(second.key, first.key);
  EXPECT_EQ(second.glyphs.extras().size(), 4u) << "the three the body font has, and the replacement";
  EXPECT_TRUE(logged().empty());

  // Without a cache folder nothing is read, and nothing is to be kept.
  const UiAtlasParts nowhere = prepareUiAtlas({}, log, display, body, extra);
  EXPECT_TRUE(nowhere.pictures.empty());
  EXPECT_TRUE(nowhere.file.empty());
  expectSameGlyphs(nowhere.glyphs, first.glyphs);
}

TEST_F(UiAtlasFileTest, AnAtlasMadeFromOtherFontsIsStaleAndMadeAfresh) {
  const struct {
    const char* what;
    std::function<void(const fs::path& display, const fs::path& body)> change;
  } cases[] = {
      {"another banner's characters", [&](const fs::path&, const fs::path&) { extra = GlyphAtlas::charactersBeyondAscii("\u00e8"); }},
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
    keptOnce();
    c.change(display, body);
    const UiAtlasParts fresh = prepareUiAtlas({}, log, display, body, extra);
    UiAtlasParts made = prepare();
    const std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("stale"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(uiAtlasFile(cache).string()), std::string::npos) << lines[0];
    expectMadeAfreshAndKeptAgain(std::move(made), fresh);
  }
}

TEST_F(UiAtlasFileTest, ADamagedAtlasIsNamedInTheLogAndMadeAfresh) {
  const struct {
    const char* what;
    std::function<void(std::string& bytes)> damage;
  } cases[] = {
      {"empty", [](std::string& b) { b.clear(); }},
      {"not an atlas file", [](std::string& b) { b = "a note someone left"; }},
      {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
      {"too long", [](std::string& b) { b += "more"; }},
      {"a glyph pixel changed", [](std::string& b) { b[b.size() / 3] ^= 0x40; }},
      {"the checksum changed", [](std::string& b) { b.back() ^= 0x01; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UiAtlasParts whole = keptOnce();
    const fs::path file = uiAtlasFile(cache);
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    c.damage(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    UiAtlasParts made = prepare();
    const std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    expectMadeAfreshAndKeptAgain(std::move(made), whole);
  }
}

// Anything but a regular file in the atlas's place is a damaged atlas, never
// a start that waits on a FIFO or fails on a folder.
TEST_F(UiAtlasFileTest, AnythingButARegularFileInTheAtlassPlaceIsMadeAfresh) {
  const UiAtlasParts whole = keptOnce();
  const fs::path file = uiAtlasFile(cache);
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
    fs::remove_all(file);
    std::optional<test::FifoInPlace> pipe;
    if (fifo)
      pipe.emplace(file);
    else
      fs::create_directory(file);
    const UiAtlasParts made = prepare();
    const std::vector<std::string> lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("damaged (is "), std::string::npos) << lines[0];
    EXPECT_TRUE(made.pictures.empty());
    expectSameGlyphs(made.glyphs, whole.glyphs);
    if (pipe) {
      EXPECT_FALSE(pipe->aReaderWaited());
    }
  }
}

// The cache folder may go at any time, even between two launches' reads.
TEST_F(UiAtlasFileTest, ACacheFolderRemovedIsMadeAgainWhenTheAtlasIsKept) {
  keptOnce();
  fs::remove_all(cache);
  const UiAtlasParts made = prepare();
  EXPECT_TRUE(made.pictures.empty());
  EXPECT_TRUE(logged().empty()) << "a missing file is no fault";
  keptOnce();
  EXPECT_EQ(prepare().pictures.size(), UiAtlas::pictureBytes());
}

}  // namespace
}  // namespace hh::gl
