#pragma once
#include <string_view>

#include "platform/gl/ui_batch.hpp"

namespace hh::gl {

// Draws a named picture (a Sprite's name) as layers of the shader's shapes,
// centred on a point and half across. The tutorial arrows ("leftArrow",
// "rightArrow", "upArrow") play clip 0 (a slide the way they point), 1 (a
// pulse) or 2 (a bounce) at the given time. Returns false for a name it
// does not know, drawing nothing.
bool drawPicture(UiBatch& batch, std::string_view name, glm::vec2 centre, float half, float alpha = 1.0f,
                 int clip = 0, float time = 0.0f);

}  // namespace hh::gl
