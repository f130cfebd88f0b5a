#pragma once
#include "platform/gl/linked.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/gl/gl_object.hpp"

namespace hh::gl {

// A linked pair of shaders. The sources are written in what GLSL 330 and
// GLSL ES 300 share; the version line (and ES's precision) is put in front
// here, to suit the context that is current.
//
// With a cache folder, a program this driver linked before from the same
// sources is loaded from its binary there instead of being compiled, and a
// newly linked one is kept there. Each file holds the key of what it was
// made from and is loaded only as that program. A cache file that is
// damaged, another program's, not a regular file, or that the driver no
// longer takes, is compiled afresh and written over where it can be; the
// cache only ever costs time, so this goes without a word.
class Program {
 public:
  // Throws std::runtime_error with the compiler's log when a shader fails.
  Program(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
          const std::filesystem::path& cacheDir = {});

  void use() const { glUseProgram(program_.get()); }
  // -1 for a uniform the shaders do not use (setting it does nothing). A
  // look-up asks the driver: look up once, keep the location.
  GLint uniform(const char* name) const { return glGetUniformLocation(program_.get(), name); }
  // Whether it came from the cache folder rather than the compiler.
  bool fromCache() const { return fromCache_; }

 private:
  bool load(const std::filesystem::path& file);
  void compileAndLink(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                      bool keepBinary);
  void keep(const std::filesystem::path& file) const;

  ProgramObject program_;
  std::uint64_t key_ = 0;  // of the driver and sources, when kept
  bool fromCache_ = false;
};

// The version line and defaults that start every shader source.
std::string shaderPreamble();

}  // namespace hh::gl
