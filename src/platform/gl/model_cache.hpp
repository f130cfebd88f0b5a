#pragma once
#include "platform/gl/linked.hpp"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gl/gl_object.hpp"
#include "platform/gl/visibility.hpp"
#include "platform/model.hpp"

namespace hh::gl {

// One part of a model as the GPU holds it.
struct GpuPart {
  VertexArray vertexArray;
  Buffer vertices;
  Buffer indices;
  GLsizei indexCount = 0;
  Sphere bounds;  // in the model's axes, wherever the part's motion takes it
  // The batch its instances join in the drawing under way (see Renderer),
  // and which drawing that is.
  std::size_t batch = 0;
  std::uint64_t drawing = 0;
};

// What each drawn copy of a part brings: where it is and its tint.
// Laid out as the instance attributes read it: the matrix, then the tint.
struct Instance {
  glm::mat4 model;
  glm::vec3 tint;
};
static_assert(sizeof(Instance) == sizeof(glm::mat4) + sizeof(glm::vec3));

// A model as the GPU holds it.
struct GpuModel {
  std::vector<GpuPart> parts;
  Sphere bounds;  // around all its parts
};

// The models uploaded so far, each once, found by the Model they came from.
// An entry whose Model has gone is never used again, so a new Model that
// happens to reuse a freed address never shows the old one's mesh.
class ModelCache {
 public:
  // The vertex attributes: where the shaders find them.
  static constexpr GLuint kPosition = 0;
  static constexpr GLuint kNormal = 1;
  static constexpr GLuint kColor = 2;
  // Of each instance: the model matrix, a column a location, and the tint.
  static constexpr GLuint kModel = 3;
  static constexpr GLuint kTint = 7;
  // Points the instance attributes of the bound part at `first` in the
  // bound array buffer of Instances.
  static void pointInstancesAt(std::size_t first);

  // Not const: the renderer keeps its batching marks on the parts.
  GpuModel& get(const std::shared_ptr<const Model>& model);
  // Frees the uploads of Models that are gone.
  void dropUnused();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Model> model;
    GpuModel gpu;
  };
  std::unordered_map<const Model*, Entry> entries_;
};

}  // namespace hh::gl
