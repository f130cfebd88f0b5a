#pragma once
#include <glm/vec2.hpp>

namespace hh::gl {

// The pictures of the UI (icons and shapes, by the numbers of
// shaders::Picture) as signed distances, negative inside, in a picture's own
// units: its square spans -1..1. Written as a shader would be, on glm's
// vectors, and baked into the UI atlas with the glyphs.
float pictureDistance(int kind, glm::vec2 p);

}  // namespace hh::gl
