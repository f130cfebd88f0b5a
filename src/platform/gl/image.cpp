/*
 * Writes an Image as a PNG through stb, rows packed at four bytes a pixel, and throws when stb
 * returns 0.
 */
#include "platform/gl/image.hpp"

#include <stb/stb_image_write.h>

#include <stdexcept>

namespace hh::gl {

void writePng(const std::filesystem::path& file, const Image& image) {
  const int ok =
      stbi_write_png(file.string().c_str(), image.size.x, image.size.y, 4, image.rgba.data(), image.size.x * 4);
  if (!ok) throw std::runtime_error("cannot write the picture " + file.string());
}

}  // namespace hh::gl
