#pragma once
#include "platform/gl/linked.hpp"

#include <glm/vec2.hpp>

#include "platform/scene.hpp"

namespace hh::gl {

// The flat pass drawn over the world: the scene's widgets (the menus, the
// HUD) and the banner, in screen fractions with (0, 0) at the bottom left.
// Nothing is drawn in it yet; it sets the state that flat drawing needs.
class OverlayPass {
 public:
  void draw(const Scene& scene, glm::ivec2 size);
};

}  // namespace hh::gl
