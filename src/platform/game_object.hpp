#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "platform/body.hpp"
#include "platform/model.hpp"
#include "platform/object_id.hpp"

namespace hh {

class Scene;

// A handle to a scene object, cheap to copy. Once the object is destroyed (or
// when the handle was never set) it is missing: reads give defaults and
// writes do nothing.
class GameObject {
 public:
  GameObject() = default;
  GameObject(Scene* scene, ObjectId id) : scene_(scene), id_(id) {}

  bool missing() const;
  explicit operator bool() const { return !missing(); }
  ObjectId id() const { return id_; }
  Scene* scene() const { return scene_; }
  friend bool operator==(const GameObject& a, const GameObject& b) { return a.id_ == b.id_; }

  const std::string& name() const;
  void setName(std::string name) const;
  const std::string& tag() const;
  void setTag(std::string tag) const;

  bool activeSelf() const;
  // Active itself and through all its parents.
  bool activeInHierarchy() const;
  void setActive(bool active) const;

  // World position and rotation.
  glm::vec3 position() const;
  void setPosition(glm::vec3 p) const;
  glm::quat rotation() const;
  void setRotation(glm::quat r) const;
  // Moves the object by a vector given in its own axes.
  void translate(glm::vec3 local) const;

  GameObject parent() const;
  // Attaches to a parent (or detaches with a missing one), keeping the world pose.
  void setParent(GameObject parent) const;

  // The physics body. An object without one (or a missing object) answers
  // with a body at rest that ignores every change, as its other fields do.
  Body& body() const;
  bool hasBody() const;
  void setBodyShape(const BodyShape& shape) const;

  const std::shared_ptr<const Model>& model() const;
  void setModel(std::shared_ptr<const Model> model) const;

 private:
  Scene* scene_ = nullptr;
  ObjectId id_;
};

}  // namespace hh
