#pragma once
#include "platform/gl/linked.hpp"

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
};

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

  const GpuModel& get(const std::shared_ptr<const Model>& model);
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
