#include "platform/gl/ui_atlas.hpp"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/driver_allocations.hpp"
#include "platform/gl/program.hpp"
#include "platform/gl/ui_shaders.hpp"

namespace hh::gl {

namespace {

constexpr int kWidth = GlyphAtlas::kSize.x;
constexpr int kGlyphHeight = GlyphAtlas::kSize.y;
constexpr int kCellsPerRow = kWidth / UiAtlas::kCell;
constexpr int kPictureRows = (shaders::kPictureEnd - shaders::kDisc + kCellsPerRow - 1) / kCellsPerRow;
constexpr int kPictureHeight = kPictureRows * UiAtlas::kCell;
constexpr int kHeight = kGlyphHeight + kPictureHeight;

glm::ivec2 cellOrigin(int kind) {
  const int i = kind - shaders::kDisc;
  return {(i % kCellsPerRow) * UiAtlas::kCell, kGlyphHeight + (i / kCellsPerRow) * UiAtlas::kCell};
}

}  // namespace

UiAtlas::UiAtlas(UiAtlasParts& parts, const std::filesystem::path& cacheDir) : texture_(Texture::make()) {
  if (parts.glyphs.pixels().empty()) throw std::logic_error("the glyphs' pixels are gone before their upload");
  glyphShare_ = {1.0f, static_cast<float>(kGlyphHeight) / static_cast<float>(kHeight)};

  glBindTexture(GL_TEXTURE_2D, texture_.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kWidth, kHeight, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kGlyphHeight, GL_RED, GL_UNSIGNED_BYTE,
                  parts.glyphs.pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (parts.pictures.size() == pictureBytes()) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, kGlyphHeight, kWidth, kPictureHeight, GL_RED, GL_UNSIGNED_BYTE,
                    parts.pictures.data());
    return;
  }
  drawPictures(parts.pictures, cacheDir);
  drewPictures_ = true;
}

void UiAtlas::drawPictures(std::vector<std::uint8_t>& pictures, const std::filesystem::path& cacheDir) {
  // The pictures are drawn into their cells once, by the GL. This may be
  // the GL's first drawing, when the driver sets up what it keeps to the end.
  const DriverAllocations notOurs;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  const Framebuffer target = Framebuffer::make();
  glBindFramebuffer(GL_FRAMEBUFFER, target.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_.get(), 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the GL cannot draw into the UI texture");
  const Program bake("ui bake", shaders::kUiBakeVertex, shaders::kUiBakeFragment, cacheDir);
  const VertexArray empty = VertexArray::make();
  bake.use();
  glUniform1f(bake.uniform("uReach"), kReach);
  glUniform1f(bake.uniform("uRange"), kRange);
  const GLint kindAt = bake.uniform("uKind");
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(empty.get());
  for (int kind = shaders::kDisc; kind < shaders::kPictureEnd; ++kind) {
    const glm::ivec2 at = cellOrigin(kind);
    glViewport(at.x, at.y, kCell, kCell);
    glUniform1i(kindAt, kind);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  glBindVertexArray(0);

  // Read back to be kept: four channels, the one read every GL takes.
  std::vector<std::uint8_t> rgba(pictureBytes() * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, kGlyphHeight, kWidth, kPictureHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  pictures.resize(pictureBytes());
  for (std::size_t i = 0; i < pictures.size(); ++i) pictures[i] = rgba[4 * i];
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void UiAtlas::pictureCell(int kind, glm::vec2& uvMin, glm::vec2& uvMax) {
  const glm::vec2 size{kWidth, kHeight};
  // Half a texel in, so that sampling never reaches the next cell.
  const glm::vec2 at{cellOrigin(kind)};
  uvMin = (at + 0.5f) / size;
  uvMax = (at + static_cast<float>(kCell) - 0.5f) / size;
}

std::size_t UiAtlas::pictureBytes() { return static_cast<std::size_t>(kWidth * kPictureHeight); }

std::string UiAtlas::recipe() {
  return fmt::format("pictures {}-{} in cells of {} reaching {} ranging {}\n{}\n--\n{}", static_cast<int>(shaders::kDisc),
                     static_cast<int>(shaders::kPictureEnd), kCell, kReach, kRange, shaders::kUiBakeVertex,
                     shaders::kUiBakeFragment);
}

}  // namespace hh::gl
