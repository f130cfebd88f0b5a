/*
 * Lays out, bakes and uploads the single-channel texture that holds glyphs in its lower rows and
 * picture cells above them. Baking touches no GL and can run on another thread; its bytes, fresh
 * or read back from the atlas file, later reach the constructor together with the glyphs. The
 * baker and the texture coordinates both take their cells from one layout function, so they cannot
 * disagree.
 */
#include "platform/gl/ui_atlas.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <stdexcept>
#include <thread>

#include "platform/gl/ui_picture_fields.hpp"
#include "platform/gl/ui_shaders.hpp"
#include "platform/threads.hpp"

namespace hh::gl {

namespace {

constexpr int kWidth = GlyphAtlas::kSize.x;
constexpr int kGlyphHeight = GlyphAtlas::kSize.y;
constexpr int kCellsPerRow = kWidth / UiAtlas::kCell;
// Rounded up, so a partly filled last row still gets its full height.
constexpr int kPictureRows = (shaders::kPictureEnd - shaders::kDisc + kCellsPerRow - 1) / kCellsPerRow;
constexpr int kPictureHeight = kPictureRows * UiAtlas::kCell;
constexpr int kHeight = kGlyphHeight + kPictureHeight;

glm::ivec2 cellOrigin(int kind) {
  const int i = kind - shaders::kDisc;
  return {(i % kCellsPerRow) * UiAtlas::kCell, kGlyphHeight + (i / kCellsPerRow) * UiAtlas::kCell};
}

}  // namespace

UiAtlas::UiAtlas(const UiAtlasParts& parts) : texture_(Texture::make()) {
  // Both checks come before the upload because GL reads as many bytes as the sizes below say,
  // whatever the buffers hold.
  if (parts.glyphs.pixels().empty()) throw std::logic_error("the glyphs' pixels are gone before their upload");
  if (parts.pictures.size() != pictureBytes()) throw std::logic_error("the UI atlas's pictures are not whole");
  glyphShare_ = {1.0f, static_cast<float>(kGlyphHeight) / static_cast<float>(kHeight)};

  glBindTexture(GL_TEXTURE_2D, texture_.get());
  // Rows are tightly packed bytes; GL's default alignment of 4 would expect padding after widths
  // not divisible by 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kWidth, kHeight, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kGlyphHeight, GL_RED, GL_UNSIGNED_BYTE,
                  parts.glyphs.pixels().data());
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, kGlyphHeight, kWidth, kPictureHeight, GL_RED, GL_UNSIGNED_BYTE,
                  parts.pictures.data());
  // No mipmaps are uploaded, and GL's default minifying filter would need them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

std::vector<std::uint8_t> UiAtlas::bakePictures() {
  std::vector<std::uint8_t> rows(pictureBytes(), 0);
  // One picture's cell: its square's -1..1 reaches past the picture for the
  // outline, sampled at the middle of each texel.
  const auto bakeCell = [&rows](int kind) {
    const glm::ivec2 at = cellOrigin(kind) - glm::ivec2{0, kGlyphHeight};
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        const glm::vec2 p = ((glm::vec2{x, y} + 0.5f) / static_cast<float>(kCell) * 2.0f - 1.0f) * kReach;
        // Distance 0 gives 128, -0.3 (inside) gives 255 and 0.3 gives 1; anything farther is
        // clamped.
        const float value = std::clamp(128.0f - pictureDistance(kind, p) * 127.0f / kRange, 0.0f, 255.0f);
        rows[static_cast<std::size_t>((at.y + y) * kWidth + at.x + x)] = static_cast<std::uint8_t>(std::lround(value));
      }
  };
  // hardware_concurrency may return 0 when unknown, hence at least one.
  const int share = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));
  std::vector<std::future<void>> parts;
  for (int first = 0; first < share; ++first)
    parts.push_back(std::async(kOwnThread, [&, first] {
      // With a share of 4, the second task bakes the kinds at offsets 1, 5, 9 and so on: no two
      // tasks write the same cell, so no lock is needed.
      for (int kind = shaders::kDisc + first; kind < shaders::kPictureEnd; kind += share) bakeCell(kind);
    }));
  for (auto& part : parts) part.get();
  return rows;
}

void UiAtlas::pictureCell(int kind, glm::vec2& uvMin, glm::vec2& uvMax) {
  const glm::vec2 size{kWidth, kHeight};
  // Half a texel in, so that sampling never reaches the next cell.
  const glm::vec2 at{cellOrigin(kind)};
  uvMin = (at + 0.5f) / size;
  uvMax = (at + static_cast<float>(kCell) - 0.5f) / size;
}

std::size_t UiAtlas::pictureBytes() { return static_cast<std::size_t>(kWidth * kPictureHeight); }

// Feeds the atlas file's key; a changed distance function doesn't show here, so it needs kLayout
// raised.
std::string UiAtlas::recipe() {
  return fmt::format("pictures {}-{} in cells of {} reaching {} ranging {}", static_cast<int>(shaders::kDisc),
                     static_cast<int>(shaders::kPictureEnd), kCell, kReach, kRange);
}

}  // namespace hh::gl
