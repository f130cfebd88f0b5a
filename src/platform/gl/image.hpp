#pragma once
#include "platform/gl/linked.hpp"

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace hh::gl {

// A picture in 8-bit RGBA, rows from the top.
struct Image {
  glm::ivec2 size{0};
  std::vector<std::uint8_t> rgba;

  glm::u8vec4 at(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

// Throws std::runtime_error naming the file when it cannot be written.
void writePng(const std::filesystem::path& file, const Image& image);

}  // namespace hh::gl
