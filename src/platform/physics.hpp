#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "platform/body.hpp"
#include "platform/object_id.hpp"
#include "platform/transform.hpp"

namespace hh {

class Scene;

// Every backend steps its world in substeps this long, so that a run plays
// the same at any frame rate.
inline constexpr float kPhysicsSubstep = 1.0f / 120.0f;

// Two objects whose bodies began to touch during a step.
struct Contact {
  ObjectId a;
  ObjectId b;
};

// The rigid-body world of a scene. The scene tells it of every body-bearing
// object it creates, moves, switches or destroys; stepping writes the moved
// dynamic bodies back into their objects.
class Physics {
 public:
  virtual ~Physics() = default;
  virtual void setGravity(glm::vec3 g) = 0;
  virtual glm::vec3 gravity() const = 0;
  virtual Body* body(ObjectId id) = 0;

  virtual void attach(ObjectId id, const BodyShape& shape, const Transform& world, bool active) = 0;
  virtual void detach(ObjectId id) = 0;
  virtual void moved(ObjectId id, const Transform& world) = 0;
  virtual void activeChanged(ObjectId id, bool active) = 0;
  // Room for `count` bodies of a kind more than the world has held, made
  // ahead, so that attaching them later allocates nothing.
  virtual void reserve(BodyKind kind, std::size_t count) {
    (void)kind;
    (void)count;
  }

  // Advances the world by dt and returns the pairs that began touching.
  virtual std::vector<Contact> step(float dt, Scene& scene) = 0;
  // The same into `begun`, whose storage a backend may reuse from step to
  // step, so that a steady frame allocates nothing.
  virtual void stepInto(float dt, Scene& scene, std::vector<Contact>& begun) { begun = step(dt, scene); }
};

}  // namespace hh
