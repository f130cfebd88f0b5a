#pragma once
#include <stb/stb_image.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

namespace hh::test {

// A screenshot the game wrote, read back as RGB; empty (no pixels) if it
// could not be read.
struct Picture {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> rgb{nullptr, stbi_image_free};

  static Picture load(const std::filesystem::path& file) {
    Picture pic;
    int channels = 0;
    pic.rgb.reset(stbi_load(file.string().c_str(), &pic.width, &pic.height, &channels, 3));
    return pic;
  }
  // The colour at p, in pixels from the top left, held inside the picture.
  glm::ivec3 at(glm::vec2 p) const { return pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
  // The same with y counted up from the bottom, as the UI's layout counts.
  glm::ivec3 atFromBottom(glm::vec2 p) const {
    return pixel(static_cast<int>(p.x), height - 1 - static_cast<int>(p.y));
  }

 private:
  glm::ivec3 pixel(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const unsigned char* c = rgb.get() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 3;
    return {c[0], c[1], c[2]};
  }
};

}  // namespace hh::test
