#include "platform/gl/overlay_pass.hpp"

#include <epoxy/gl.h>

namespace hh::gl {

void OverlayPass::draw(const Scene&, glm::ivec2 size) {
  // Widgets lie over everything, blended, in the order the scene keeps them.
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The picture stays opaque: blending leaves its alpha alone.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

}  // namespace hh::gl
