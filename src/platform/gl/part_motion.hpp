#pragma once
#include "platform/gl/linked.hpp"

#include <glm/mat4x4.hpp>

#include "platform/model.hpp"

namespace hh::gl {

// Where a part's own movement has taken it at a moment of the scene's clock
// (seconds): a matrix in the model's axes, applied before the object's pose.
glm::mat4 partMotion(const PartMotion& motion, double seconds);

}  // namespace hh::gl
