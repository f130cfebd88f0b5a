#pragma once
#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "platform/model.hpp"

namespace hh::test {

// The box around every corner of a model, in its own axes.
struct Box {
  glm::vec3 lo{1e9f}, hi{-1e9f};
};

inline Box boundsOf(const Model& model) {
  Box b;
  for (const ModelPart& p : model.parts)
    for (const Vertex& v : p.mesh.vertices) {
      b.lo = glm::min(b.lo, v.position);
      b.hi = glm::max(b.hi, v.position);
    }
  return b;
}

}  // namespace hh::test
