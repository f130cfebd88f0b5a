#include "platform/gl/program.hpp"

#include <stdexcept>
#include <vector>

namespace hh::gl {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

Shader compile(std::string_view name, GLenum stage, std::string_view body) {
  Shader shader = Shader::make(stage);
  const std::string source = shaderPreamble() + std::string(body);
  const char* text = source.c_str();
  glShaderSource(shader.get(), 1, &text, nullptr);
  glCompileShader(shader.get());
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE)
    throw std::runtime_error("the " + std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + infoLog(shader.get(), false));
  return shader;
}

}  // namespace

std::string shaderPreamble() {
  if (epoxy_is_desktop_gl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\n";
}

Program::Program(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource)
    : program_(ProgramObject::make()) {
  const Shader vertex = compile(name, GL_VERTEX_SHADER, vertexSource);
  const Shader fragment = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  glAttachShader(program_.get(), vertex.get());
  glAttachShader(program_.get(), fragment.get());
  glLinkProgram(program_.get());
  GLint ok = GL_FALSE;
  glGetProgramiv(program_.get(), GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE)
    throw std::runtime_error("the " + std::string(name) + " shaders do not link: " + infoLog(program_.get(), true));
  glDetachShader(program_.get(), vertex.get());
  glDetachShader(program_.get(), fragment.get());
}

}  // namespace hh::gl
