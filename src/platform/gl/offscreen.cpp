/*
 * Draws into renderbuffers instead of a window and reads the result back as an Image. The
 * constructor makes the framebuffer drawn into and, with more than one sample, a second plain one.
 * read() goes through that second one when it exists, because glReadPixels cannot read
 * multisampled pixels. The helpers work on whichever framebuffer is bound, so the order of binds
 * matters throughout.
 */
#include "platform/gl/offscreen.hpp"

#include <cstring>
#include <stdexcept>
#include <string>

namespace hh::gl {

namespace {

void attach(const Renderbuffer& buffer, GLenum format, GLenum attachment, glm::ivec2 size, int samples) {
  glBindRenderbuffer(GL_RENDERBUFFER, buffer.get());
  // Zero samples asks for plain storage. Colour and depth must be given the same count, or the
  // framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, format, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer.get());
}

}  // namespace

void checkComplete(glm::ivec2 size) {
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the GL cannot draw into a " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                             " picture (framebuffer status " + std::to_string(status) + ")");
}

void makeSmoothPicture(GLuint texture, glm::ivec2 size) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The GL's default filter here reads mipmaps, and with level 0 alone the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void bindWindowFramebuffer() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

void finishDrawing() { glFinish(); }

OffscreenTarget::OffscreenTarget(glm::ivec2 size, int samples)
    : size_(size),
      samples_(samples),
      drawn_(Framebuffer::make()),
      color_(Renderbuffer::make()),
      depth_(Renderbuffer::make()) {
  // The names made above are deleted by their Objects when this throws.
  if (size.x <= 0 || size.y <= 0)
    throw std::runtime_error("a picture needs a size above zero, not " + std::to_string(size.x) + " x " +
                             std::to_string(size.y));
  glBindFramebuffer(GL_FRAMEBUFFER, drawn_.get());
  attach(color_, GL_RGBA8, GL_COLOR_ATTACHMENT0, size, samples);
  attach(depth_, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT, size, samples);
  checkComplete(size);
  if (samples > 1) {
    resolved_ = Framebuffer::make();
    resolvedColor_ = Renderbuffer::make();
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_.get());
    attach(resolvedColor_, GL_RGBA8, GL_COLOR_ATTACHMENT0, size, 1);
    checkComplete(size);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, drawn_.get());
}

void OffscreenTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, drawn_.get()); }

Image OffscreenTarget::read() const {
  GLuint source = drawn_.get();
  if (samples_ > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn_.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.get());
    // Resolving samples needs the same rectangle on both sides, so this blit cannot also scale or
    // flip the picture.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolved_.get();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, source);
  Image image{size_, std::vector<std::uint8_t>(static_cast<std::size_t>(size_.x) * size_.y * 4)};
  // Keeps the GL from padding rows, whatever was set before, so that they fill the buffer exactly.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // The GL's rows start at the bottom; pictures start at the top.
  const std::size_t row = static_cast<std::size_t>(size_.x) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows in pairs from the outside in: of 5 rows, 0 trades with 4 and 1 with 3, and row 2
  // stays.
  for (int y = 0; y < size_.y / 2; ++y) {
    std::uint8_t* top = image.rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* bottom = image.rgba.data() + static_cast<std::size_t>(size_.y - 1 - y) * row;
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
  // Drawing goes on in the target afterwards, not in the resolved copy.
  bind();
  return image;
}

}  // namespace hh::gl
