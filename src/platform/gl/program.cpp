#include "platform/gl/program.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/gl/cache_file.hpp"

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

bool linked(GLuint program) {
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  return ok == GL_TRUE;
}

bool driverKeepsBinaries() {
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

}  // namespace

std::string shaderPreamble() {
  if (epoxy_is_desktop_gl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\n";
}

Program::Program(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                 const std::filesystem::path& cacheDir)
    : program_(ProgramObject::make()) {
  const bool cached = !cacheDir.empty() && driverKeepsBinaries();
  std::filesystem::path file;
  if (cached) {
    const std::string driver = glText(GL_VENDOR) + "\n" + glText(GL_RENDERER) + "\n" + glText(GL_VERSION) + "\n";
    std::uint64_t h = hashOf(driver + shaderPreamble());
    h = hashOf(vertexSource, h);
    h = hashOf("\n--\n", h);
    h = hashOf(fragmentSource, h);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    file = cacheDir / (std::string(name) + "-" + hex + ".program");
    if (load(file)) {
      fromCache_ = true;
      return;
    }
    // A failed load may leave the program unusable for linking: start over.
    program_ = ProgramObject::make();
  }
  compileAndLink(name, vertexSource, fragmentSource, cached);
  if (cached) keep(file);
}

bool Program::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  GLenum format = 0;
  if (bytes.size() <= sizeof format) return false;
  std::memcpy(&format, bytes.data(), sizeof format);
  glProgramBinary(program_.get(), format, bytes.data() + sizeof format,
                  static_cast<GLsizei>(bytes.size() - sizeof format));
  // A driver that refuses the binary says so here, or with an error.
  return glGetError() == GL_NO_ERROR && linked(program_.get());
}

void Program::compileAndLink(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                             bool keepBinary) {
  const Shader vertex = compile(name, GL_VERTEX_SHADER, vertexSource);
  const Shader fragment = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  glAttachShader(program_.get(), vertex.get());
  glAttachShader(program_.get(), fragment.get());
  if (keepBinary) glProgramParameteri(program_.get(), GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glLinkProgram(program_.get());
  if (!linked(program_.get()))
    throw std::runtime_error("the " + std::string(name) + " shaders do not link: " + infoLog(program_.get(), true));
  glDetachShader(program_.get(), vertex.get());
  glDetachShader(program_.get(), fragment.get());
}

void Program::keep(const std::filesystem::path& file) const {
  GLint length = 0;
  glGetProgramiv(program_.get(), GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  GLenum format = 0;
  std::vector<char> bytes(sizeof format + static_cast<std::size_t>(length));
  glGetProgramBinary(program_.get(), length, nullptr, &format, bytes.data() + sizeof format);
  std::memcpy(bytes.data(), &format, sizeof format);
  keepFile(file, {bytes.data(), bytes.size()});
}

}  // namespace hh::gl
