#include "platform/gl/ui_atlas.hpp"

#include <stdexcept>
#include <vector>

#include "platform/driver_allocations.hpp"
#include "platform/gl/program.hpp"
#include "platform/gl/ui_shaders.hpp"

namespace hh::gl {

namespace {

constexpr int kWidth = 1024;
constexpr int kCellsPerRow = kWidth / UiAtlas::kCell;
constexpr int kPictureRows = (shaders::kPictureEnd - shaders::kDisc + kCellsPerRow - 1) / kCellsPerRow;

glm::ivec2 cellOrigin(int kind, int glyphHeight) {
  const int i = kind - shaders::kDisc;
  return {(i % kCellsPerRow) * UiAtlas::kCell, glyphHeight + (i / kCellsPerRow) * UiAtlas::kCell};
}

int glyphHeight() { return 512; }

}  // namespace

UiAtlas::UiAtlas(const GlyphAtlas& glyphs) : texture_(Texture::make()) {
  if (glyphs.size().x != kWidth || glyphs.size().y != glyphHeight())
    throw std::logic_error("the glyph atlas does not match the UI texture");
  const int height = glyphHeight() + kPictureRows * kCell;
  glyphShare_ = {1.0f, static_cast<float>(glyphHeight()) / static_cast<float>(height)};

  glBindTexture(GL_TEXTURE_2D, texture_.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kWidth, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, glyphHeight(), GL_RED, GL_UNSIGNED_BYTE, glyphs.pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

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
  const Program bake("ui bake", shaders::kUiBakeVertex, shaders::kUiBakeFragment);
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
    const glm::ivec2 at = cellOrigin(kind, glyphHeight());
    glViewport(at.x, at.y, kCell, kCell);
    glUniform1i(kindAt, kind);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

void UiAtlas::pictureCell(int kind, glm::vec2& uvMin, glm::vec2& uvMax) {
  const glm::vec2 size{kWidth, glyphHeight() + kPictureRows * kCell};
  // Half a texel in, so that sampling never reaches the next cell.
  const glm::vec2 at{cellOrigin(kind, glyphHeight())};
  uvMin = (at + 0.5f) / size;
  uvMax = (at + static_cast<float>(kCell) - 0.5f) / size;
}

}  // namespace hh::gl
