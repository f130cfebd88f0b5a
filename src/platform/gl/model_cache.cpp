/*
 * Uploads a Model's meshes when they are first asked for and hands back the same upload while that
 * Model lives. Each part's vertex array records its mesh buffers; the instance attributes are only
 * switched on there, and pointInstancesAt gives them their source. Entries are found by address
 * but checked through a weak_ptr, so the cache keeps no Model alive.
 */
#include "platform/gl/model_cache.hpp"

#include <algorithm>
#include <cstddef>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace hh::gl {

namespace {

GpuPart upload(const ModelPart& model) {
  const Mesh& mesh = model.mesh;
  GpuPart part{VertexArray::make(), Buffer::make(), Buffer::make(), static_cast<GLsizei>(mesh.indices.size()),
               sphereWithMotion(sphereAround(mesh), model.motion)};
  glBindVertexArray(part.vertexArray.get());
  glBindBuffer(GL_ARRAY_BUFFER, part.vertices.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound first and stay bound until the end.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, part.indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  auto attribute = [](GLuint index, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  };
  attribute(ModelCache::kPosition, offsetof(Vertex, position));
  attribute(ModelCache::kNormal, offsetof(Vertex, normal));
  attribute(ModelCache::kColor, offsetof(Vertex, color));
  for (GLuint i = ModelCache::kModel; i <= ModelCache::kTint; ++i) {
    glEnableVertexAttribArray(i);
    // Steps once an instance, not once a vertex: locations 3 to 6 for the matrix, 7 for the tint.
    glVertexAttribDivisor(i, 1);
  }
  glBindVertexArray(0);
  return part;
}

}  // namespace

// An Instance takes 76 bytes, so first = 2 starts the matrix at byte 152 and the tint at 216.
void ModelCache::pointInstancesAt(std::size_t first) {
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  const std::size_t base = first * sizeof(Instance);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + column * sizeof(glm::vec4)));
  glVertexAttribPointer(kTint, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + sizeof(glm::mat4)));
}

GpuModel& ModelCache::get(const std::shared_ptr<const Model>& model) {
  Entry& entry = entries_[model.get()];
  // True for a new entry, whose weak_ptr is empty, and for an address reused after its Model went.
  if (entry.model.expired()) {
    entry.model = model;
    entry.gpu = {};
    for (const ModelPart& p : model->parts) entry.gpu.parts.push_back(upload(p));
    // A sphere around the parts' spheres: around their box, then out to the
    // farthest of them.
    if (!entry.gpu.parts.empty()) {
      glm::vec3 lo = entry.gpu.parts[0].bounds.center, hi = lo;
      for (const GpuPart& p : entry.gpu.parts) {
        lo = glm::min(lo, p.bounds.center - p.bounds.radius);
        hi = glm::max(hi, p.bounds.center + p.bounds.radius);
      }
      // Spheres of radius 1 at x = 0 and x = 4 give a box from -1 to 5, so centre 2 and radius 3.
      Sphere& all = entry.gpu.bounds;
      all.center = (lo + hi) * 0.5f;
      for (const GpuPart& p : entry.gpu.parts)
        all.radius = std::max(all.radius, glm::distance(all.center, p.bounds.center) + p.bounds.radius);
    }
  }
  return entry.gpu;
}

void ModelCache::dropUnused() {
  std::erase_if(entries_, [](const auto& e) { return e.second.model.expired(); });
}

}  // namespace hh::gl
