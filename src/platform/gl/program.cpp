/*
 * Builds a GL program from two shader sources, or restores it from a binary kept on disk. The
 * constructor steers: it hashes the driver's strings, the preamble and both sources into key_,
 * names the cache file after that, and tries load. When load gives false it compiles and links,
 * then hands the result to keep. load and keep must agree byte for byte on the file's layout, and
 * both rely on key_ being set first.
 */
#include "platform/gl/program.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/gl/cache_file.hpp"
#include "platform/regular_file.hpp"

namespace hh::gl {

namespace {

// GL's length counts the closing null, so an empty log may report 0; the one zeroed byte kept then
// yields an empty string.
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
  // The preamble goes first because GLSL wants #version ahead of everything but blanks and
  // comments.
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

// A kept program: magic, the key of what it was made from (the driver and
// both sources, as in its name), the binary's format, the binary, and a
// checksum of all before it. The key inside is what is trusted: a file
// copied or renamed over another's name is not loaded as that program.
constexpr std::string_view kMagic = "HHPROG1\n";
// 8 + 8 + 4 = 20 bytes, so the binary starts at byte 20.
constexpr std::size_t kHeaderBytes = kMagic.size() + sizeof(std::uint64_t) + sizeof(GLenum);
// Far more than any driver's binary of the game's shaders.
constexpr std::size_t kMostBytes = 16 << 20;

bool driverKeepsBinaries() {
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

}  // namespace

// Needs a current context to tell the two kinds of GL apart. ES fragment shaders have no default
// float precision, hence the second line there. Its text goes into the key, so changing it leaves
// older cache files unmatched.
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
    // The separator marks where one source ends: without it, text moved from the end of the vertex
    // source to the start of the fragment source would give the same key.
    h = hashOf("\n--\n", h);
    h = hashOf(fragmentSource, h);
    key_ = h;
    // Sixteen hex digits for 64 bits, and the closing null.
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
  // Reached only after a good link, since compileAndLink throws otherwise.
  if (cached) keep(file);
}

bool Program::load(const std::filesystem::path& file) {
  const FileRead read = readRegularFile(file, kMostBytes);
  const std::string_view bytes = read.bytes;
  // At least 29 bytes: 20 of header, 8 of checksum and some binary. Checked first, so that the
  // subtraction and copies below stay inside the file.
  if (bytes.size() <= kHeaderBytes + sizeof(std::uint64_t) || !bytes.starts_with(kMagic)) return false;
  const std::string_view body = bytes.substr(0, bytes.size() - sizeof(std::uint64_t));
  std::uint64_t key = 0, sum = 0;
  GLenum format = 0;
  // Copied rather than cast, as nothing promises these bytes are aligned for their types.
  std::memcpy(&key, body.data() + kMagic.size(), sizeof key);
  std::memcpy(&format, body.data() + kMagic.size() + sizeof key, sizeof format);
  std::memcpy(&sum, body.data() + body.size(), sizeof sum);
  if (key != key_ || sum != hashOf(body)) return false;
  glProgramBinary(program_.get(), format, body.data() + kHeaderBytes, static_cast<GLsizei>(body.size() - kHeaderBytes));
  // A driver that refuses the binary says so here, or with an error.
  return glGetError() == GL_NO_ERROR && linked(program_.get());
}

void Program::compileAndLink(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                             bool keepBinary) {
  const Shader vertex = compile(name, GL_VERTEX_SHADER, vertexSource);
  const Shader fragment = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  glAttachShader(program_.get(), vertex.get());
  glAttachShader(program_.get(), fragment.get());
  // The hint takes effect at linking, so it must come before it.
  if (keepBinary) glProgramParameteri(program_.get(), GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glLinkProgram(program_.get());
  if (!linked(program_.get()))
    throw std::runtime_error("the " + std::string(name) + " shaders do not link: " + infoLog(program_.get(), true));
  // A shader still attached outlives its deletion; detached, it can be freed at once.
  glDetachShader(program_.get(), vertex.get());
  glDetachShader(program_.get(), fragment.get());
}

void Program::keep(const std::filesystem::path& file) const {
  GLint length = 0;
  glGetProgramiv(program_.get(), GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  GLenum format = 0;
  std::string bytes(kHeaderBytes + static_cast<std::size_t>(length), '\0');
  // The format is known only after this call, so the binary goes in behind the header's room and
  // the header is filled in next.
  glGetProgramBinary(program_.get(), length, nullptr, &format, bytes.data() + kHeaderBytes);
  std::memcpy(bytes.data(), kMagic.data(), kMagic.size());
  std::memcpy(bytes.data() + kMagic.size(), &key_, sizeof key_);
  std::memcpy(bytes.data() + kMagic.size() + sizeof key_, &format, sizeof format);
  // Taken before the sum is appended, over just what load hashes: a 1000-byte binary gives 1020
  // bytes hashed and a file of 1028.
  const std::uint64_t sum = hashOf(bytes);
  bytes.append(reinterpret_cast<const char*>(&sum), sizeof sum);
  keepFile(file, bytes);
}

}  // namespace hh::gl
