#include "platform/gl/glyph_atlas.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/assets.hpp"
#include "platform/threads.hpp"
#include "platform/utf8.hpp"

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

// The glyphs a missing character may be drawn with, the first the body font
// has.
constexpr char32_t kReplacements[] = {U'\ufffd', U'\u25a1'};

// One glyph as FreeType rendered it, before it has a place in the atlas.
struct Rendered {
  bool missing = false;  // the font has no glyph for the character
  float advance = 0.0f;
  float height = 0.0f;  // of the outline
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<std::uint8_t> field;  // rows top down
};

// Rendering a distance field is slow, and each glyph is its own: the glyphs
// are shared out among threads, each with a FreeType of its own (one
// library is not to be used by two threads at once).
std::vector<Rendered> render(const std::filesystem::path& font, std::u32string characters) {
  const LibraryHandle library = startFreeType();
  FT_Int spread = GlyphAtlas::kSpread;
  FT_Property_Set(library.get(), "sdf", "spread", &spread);
  FT_Property_Set(library.get(), "bsdf", "spread", &spread);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), font.c_str(), 0, &rawFace) != 0)
    throw std::runtime_error(fmt::format("cannot read the font {}", font.string()));
  const FaceHandle face(rawFace);
  FT_Set_Pixel_Sizes(face.get(), 0, GlyphAtlas::kEm);
  std::vector<Rendered> glyphs(characters.size());
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const char32_t c = characters[i];
    Rendered& g = glyphs[i];
    g.missing = FT_Get_Char_Index(face.get(), c) == 0;
    if (g.missing || FT_Load_Char(face.get(), c, FT_LOAD_DEFAULT) != 0) continue;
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

// Rendered on threads of their own, a share each, in the order given.
std::vector<Rendered> renderShared(const std::filesystem::path& font, const std::u32string& characters) {
  const std::size_t share = std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 8);
  const std::size_t step = std::max<std::size_t>((characters.size() + share - 1) / share, 1);
  std::vector<std::future<std::vector<Rendered>>> parts;
  for (std::size_t from = 0; from < characters.size(); from += step)
    parts.push_back(std::async(kOwnThread, render, font, characters.substr(from, step)));
  std::vector<Rendered> all;
  for (auto& part : parts)
    for (Rendered& r : part.get()) all.push_back(std::move(r));
  return all;
}

}  // namespace

GlyphAtlas::GlyphAtlas(const std::filesystem::path& displayFont, const std::filesystem::path& bodyFont,
                       std::u32string_view extra)
    : pixels_(static_cast<std::size_t>(kSize.x * kSize.y), 0) {
  std::u32string ascii;
  for (char32_t c = kFirst; c <= kLast; ++c) ascii += c;
  // The replacements first, so that there is always room for them.
  std::u32string beyond(std::begin(kReplacements), std::end(kReplacements));
  for (const char32_t c : extra)
    if ((c < kFirst || c > kLast) && beyond.find(c) == std::u32string::npos) beyond += c;
  std::future<std::vector<Rendered>> rendered[2] = {
      std::async(kOwnThread, renderShared, displayFont, ascii),
      std::async(kOwnThread, renderShared, bodyFont, ascii + beyond)};

  // Packed in the order of the characters, the same wherever each was rendered.
  glm::ivec2 pen{kGap, kGap};
  int rowHeight = 0;
  // Places a rendered glyph; false when the atlas has no room left for it.
  const auto pack = [&](const Rendered& r, Glyph& g) {
    g.advance = r.advance;
    if (r.field.empty()) return true;
    const int w = r.width, h = r.rows;
    glm::ivec2 at = pen;
    int height = rowHeight;
    if (at.x + w + kGap > kSize.x) {
      at = {kGap, at.y + height + kGap};
      height = 0;
    }
    if (at.y + h + kGap > kSize.y) return false;
    pen = at;
    rowHeight = height;
    // FreeType's rows run top down; the atlas's bottom up, like GL's.
    for (int y = 0; y < h; ++y)
      std::copy_n(r.field.begin() + y * w, w, pixels_.begin() + static_cast<std::ptrdiff_t>((pen.y + h - 1 - y) * kSize.x + pen.x));
    const glm::vec2 atlas{kSize};
    g.uvMin = glm::vec2{pen} / atlas;
    g.uvMax = glm::vec2{pen + glm::ivec2{w, h}} / atlas;
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.offset = {static_cast<float>(r.left), static_cast<float>(r.top - h)};
    pen.x += w + kGap;
    rowHeight = std::max(rowHeight, h);
    return true;
  };
  const std::filesystem::path* fonts[2] = {&displayFont, &bodyFont};
  for (std::size_t f = 0; f < 2; ++f) {
    const std::vector<Rendered> all = rendered[f].get();
    for (std::size_t i = 0; i < ascii.size(); ++i) {
      if (ascii[i] == 'H') capHeights_[f] = all[i].height;
      if (!pack(all[i], glyphs_[f][i]))
        throw std::runtime_error(fmt::format("the glyphs of {} do not fit the atlas", fonts[f]->string()));
    }
    // What the font lacks, or what finds no room, draws as the replacement.
    for (std::size_t i = ascii.size(); i < all.size(); ++i) {
      ExtraGlyph e{beyond[i - ascii.size()], {}};
      if (!all[i].missing && pack(all[i], e.glyph)) extras_.push_back(e);
    }
  }
  std::sort(extras_.begin(), extras_.end(),
            [](const ExtraGlyph& a, const ExtraGlyph& b) { return a.character < b.character; });
}

GlyphAtlas::GlyphAtlas(const Glyphs& glyphs, const std::array<float, 2>& capHeights, Extras extras,
                       std::vector<std::uint8_t> pixels)
    : glyphs_(glyphs), capHeights_(capHeights), extras_(std::move(extras)), pixels_(std::move(pixels)) {
  if (pixels_.size() != static_cast<std::size_t>(kSize.x * kSize.y))
    throw std::logic_error("glyph pixels of the wrong size");
}

std::filesystem::path GlyphAtlas::displayFontFile() { return assetsDir() / "fonts" / "display.otf"; }
std::filesystem::path GlyphAtlas::bodyFontFile() { return assetsDir() / "fonts" / "body.ttf"; }

GlyphAtlas GlyphAtlas::fromAssets(std::u32string_view extra) { return GlyphAtlas(displayFontFile(), bodyFontFile(), extra); }

std::string GlyphAtlas::recipe() {
  const LibraryHandle library = startFreeType();
  FT_Int major = 0, minor = 0, patch = 0;
  FT_Library_Version(library.get(), &major, &minor, &patch);
  return fmt::format("FreeType {}.{}.{} sdf em {} spread {} gap {} characters {}-{} in {}x{}", major, minor, patch,
                     kEm, kSpread, kGap, static_cast<unsigned>(kFirst), static_cast<unsigned>(kLast), kSize.x,
                     kSize.y);
}

bool GlyphAtlas::drawn(char32_t c) {
  if (c < 0x20 || (c >= 0x7f && c < 0xa0)) return false;
  // The bidirectional controls: embeddings, overrides, isolates, marks.
  if (c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069))
    return false;
  // Zero-width spaces, joiners and the byte order mark.
  return !((c >= 0x200b && c <= 0x200d) || c == 0x2060 || c == 0xfeff);
}

std::u32string GlyphAtlas::charactersBeyondAscii(std::string_view text) {
  std::u32string found;
  forEachCodePoint(text, [&](char32_t c) {
    if ((c < kFirst || c > kLast) && drawn(c) && found.find(c) == std::u32string::npos) found += c;
  });
  return found;
}

const ExtraGlyph* GlyphAtlas::extra(char32_t c) const {
  const auto at = std::lower_bound(extras_.begin(), extras_.end(), c,
                                   [](const ExtraGlyph& e, char32_t wanted) { return e.character < wanted; });
  return at != extras_.end() && at->character == c ? &*at : nullptr;
}

const Glyph& GlyphAtlas::glyph(Font font, char32_t c) const {
  const std::size_t f = static_cast<std::size_t>(font);
  if (c >= kFirst && c <= kLast) return glyphs_[f][c - kFirst];
  if (font == Font::Body) {
    if (const ExtraGlyph* e = extra(c)) return e->glyph;
    for (const char32_t replacement : kReplacements)
      if (const ExtraGlyph* e = extra(replacement)) return e->glyph;
  }
  return glyphs_[f]['?' - kFirst];
}

}  // namespace hh::gl
