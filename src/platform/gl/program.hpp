#pragma once
#include "platform/gl/linked.hpp"

#include <string>
#include <string_view>

#include "platform/gl/gl_object.hpp"

namespace hh::gl {

// A linked pair of shaders. The sources are written in what GLSL 330 and
// GLSL ES 300 share; the version line (and ES's precision) is put in front
// here, to suit the context that is current.
class Program {
 public:
  // Throws std::runtime_error with the compiler's log when a shader fails.
  Program(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);

  void use() const { glUseProgram(program_.get()); }
  // -1 for a uniform the shaders do not use (setting it does nothing).
  GLint uniform(const char* name) const { return glGetUniformLocation(program_.get(), name); }

 private:
  ProgramObject program_;
};

// The version line and defaults that start every shader source.
std::string shaderPreamble();

}  // namespace hh::gl
