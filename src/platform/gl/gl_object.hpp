/*
 * Ties GL names to the lifetime of C++ values. make() asks a Kind for a name, the Object holds it,
 * and its destructor or a move assignment hands it back through the same Kind. Both ends call the
 * GL, so a context that knows the name must be current when its Object goes.
 */
#pragma once
#include "platform/gl/linked.hpp"

#include <epoxy/gl.h>

#include <string>
#include <utility>

namespace hh::gl {

// Owns one GL object name and deletes it when dropped; moves, never copies.
// Kind says how names of its sort are made and deleted.
template <class Kind>
class Object {
 public:
  // Holds 0, which the GL gives to no object, so an empty Object deletes nothing.
  Object() = default;
  template <class... Args>
  static Object make(Args... args) {
    Object o;
    // glCreateShader and glCreateProgram give 0 on failure, which leaves the Object empty rather
    // than throwing.
    o.name_ = Kind::create(args...);
    return o;
  }
  ~Object() {
    if (name_) Kind::destroy(name_);
  }
  Object(Object&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  Object& operator=(Object&& other) noexcept {
    // Without this test, assigning an Object to itself would delete its name and then keep it.
    if (this != &other) {
      if (name_) Kind::destroy(name_);
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  GLuint get() const { return name_; }

 private:
  GLuint name_ = 0;
};

struct BufferKind {
  static GLuint create() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return n;
  }
  static void destroy(GLuint n) { glDeleteBuffers(1, &n); }
};

struct VertexArrayKind {
  static GLuint create() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return n;
  }
  static void destroy(GLuint n) { glDeleteVertexArrays(1, &n); }
};

struct FramebufferKind {
  static GLuint create() {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return n;
  }
  static void destroy(GLuint n) { glDeleteFramebuffers(1, &n); }
};

struct RenderbufferKind {
  static GLuint create() {
    GLuint n = 0;
    glGenRenderbuffers(1, &n);
    return n;
  }
  static void destroy(GLuint n) { glDeleteRenderbuffers(1, &n); }
};

struct TextureKind {
  static GLuint create() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return n;
  }
  static void destroy(GLuint n) { glDeleteTextures(1, &n); }
};

struct ShaderKind {
  static GLuint create(GLenum stage) { return glCreateShader(stage); }
  // A shader still attached to a program is only marked here; the GL frees it once it is detached.
  static void destroy(GLuint n) { glDeleteShader(n); }
};

struct ProgramKind {
  static GLuint create() { return glCreateProgram(); }
  static void destroy(GLuint n) { glDeleteProgram(n); }
};

using Buffer = Object<BufferKind>;
using VertexArray = Object<VertexArrayKind>;
using Framebuffer = Object<FramebufferKind>;
using Renderbuffer = Object<RenderbufferKind>;
using Texture = Object<TextureKind>;
using Shader = Object<ShaderKind>;
using ProgramObject = Object<ProgramKind>;

// One of the current context's description strings (GL_RENDERER, ...), or
// empty when the driver gives none.
inline std::string glText(GLenum what) {
  // glGetString gives null on an error, and a std::string must not be made from null.
  const auto* s = reinterpret_cast<const char*>(glGetString(what));
  return s ? s : "";
}

}  // namespace hh::gl
