#pragma once
#include "platform/gl/linked.hpp"

#include <glm/vec2.hpp>

#include "platform/gl/gl_object.hpp"
#include "platform/gl/image.hpp"

namespace hh::gl {

// Throws std::runtime_error naming the size when the bound framebuffer
// cannot be drawn into.
void checkComplete(glm::ivec2 size);

// Gives `texture` room for a picture of `size` that is read smoothly
// between its pixels and never past its edges, and leaves it bound.
void makeSmoothPicture(GLuint texture, glm::ivec2 size);

// Makes the window's own framebuffer the one drawn into.
void bindWindowFramebuffer();

// Waits until everything drawn so far is in its picture.
void finishDrawing();

// A framebuffer of our own, colour and depth, for pictures that never reach
// a window: the benchmark and the screenshots. With samples > 1 it draws
// with that many samples a pixel and smooths them into the picture it reads.
class OffscreenTarget {
 public:
  // Throws std::runtime_error when the GL cannot make it.
  explicit OffscreenTarget(glm::ivec2 size, int samples = 1);

  // Makes the target the one drawn into.
  void bind() const;
  glm::ivec2 size() const { return size_; }
  // The picture drawn so far, rows from the top; waits for the drawing.
  Image read() const;

 private:
  glm::ivec2 size_;
  int samples_;
  Framebuffer drawn_;
  Renderbuffer color_;
  Renderbuffer depth_;
  Framebuffer resolved_;  // with samples only: the smoothed picture
  Renderbuffer resolvedColor_;
};

}  // namespace hh::gl
