/*
 * Carries out a handle's reads and writes on the object its scene holds. Each call looks the id up
 * afresh, so a handle stays harmless after its object is destroyed. Pose changes read the whole
 * world pose, alter one part and hand it back to the scene, while body calls go to the scene's
 * physics. The setters are const because they change the scene's object, not the handle.
 */
#include "platform/game_object.hpp"

#include "platform/scene.hpp"

namespace hh {

// Every operation goes through the scene, so that a missing object is caught
// in one place.


bool GameObject::missing() const { return !scene_ || !scene_->alive(id_); }

namespace {
// These live as long as the program because name(), tag() and model() return references, which
// must not point at a temporary.
const std::string kEmpty;
const std::shared_ptr<const Model> kNoModel;

// The body of an object that has none: at rest, and deaf to every change.
class NoBody final : public Body {
 public:
  glm::vec3 velocity() const override { return glm::vec3{0.0f}; }
  void setVelocity(glm::vec3) override {}
  glm::vec3 angularVelocity() const override { return glm::vec3{0.0f}; }
  void setAngularVelocity(glm::vec3) override {}
  bool usesGravity() const override { return false; }
  void setUseGravity(bool) override {}
  void applyImpulse(glm::vec3) override {}
  float mass() const override { return 0.0f; }
};
// One instance serves every object without a body, since it keeps no state; hasBody() recognises
// it by its address.
NoBody noBody;
}  // namespace

const std::string& GameObject::name() const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  return d ? d->name : kEmpty;
}
void GameObject::setName(std::string name) const {
  if (auto* d = scene_ ? scene_->find(id_) : nullptr) d->name = std::move(name);
}
const std::string& GameObject::tag() const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  return d ? d->tag : kEmpty;
}
void GameObject::setTag(std::string tag) const {
  if (auto* d = scene_ ? scene_->find(id_) : nullptr) d->tag = std::move(tag);
}
bool GameObject::activeSelf() const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  return d && d->active;
}
bool GameObject::activeInHierarchy() const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  if (!d || !d->active) return false;
  // Climbs one parent at a time and stops at the first inactive one, so an active child of an
  // inactive parent gives false.
  return !d->parent.isSet() || GameObject{scene_, d->parent}.activeInHierarchy();
}
void GameObject::setActive(bool active) const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  // Setting the same value again returns here, so physics hears only of real changes.
  if (!d || d->active == active) return;
  d->active = active;
  if (d->bodyShape) scene_->physics_->activeChanged(id_, active);
}
glm::vec3 GameObject::position() const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  return d ? scene_->worldPose(*d).position : glm::vec3{0.0f};
}
void GameObject::setPosition(glm::vec3 p) const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  if (!d) return;
  Transform w = scene_->worldPose(*d);
  w.position = p;
  scene_->setWorldPose(id_, *d, w);
}
glm::quat GameObject::rotation() const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  return d ? scene_->worldPose(*d).rotation : glm::quat{1, 0, 0, 0};
}
void GameObject::setRotation(glm::quat r) const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  if (!d) return;
  Transform w = scene_->worldPose(*d);
  w.rotation = r;
  scene_->setWorldPose(id_, *d, w);
}
void GameObject::translate(glm::vec3 local) const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  if (!d) return;
  Transform w = scene_->worldPose(*d);
  // Turns the local vector into world axes first: with a quarter turn about y, (0, 0, 1) moves the
  // object by (1, 0, 0).
  w.position += w.rotation * local;
  scene_->setWorldPose(id_, *d, w);
}
GameObject GameObject::parent() const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  return d ? GameObject{scene_, d->parent} : GameObject{};
}
void GameObject::setParent(GameObject parent) const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  if (!d) return;
  // Read while the old parent is still linked, and written back once the new link is made, so the
  // object stays where it stands.
  const Transform world = scene_->worldPose(*d);
  if (auto* old = scene_->find(d->parent)) std::erase(old->children, id_);
  d->parent = {};
  // A missing parent, or the object itself, fails this test and leaves the object without a
  // parent.
  if (auto* p = scene_->find(parent.id()); p && parent.id() != id_) {
    d->parent = parent.id();
    p->children.push_back(id_);
  }
  scene_->setWorldPose(id_, *d, world);
}
Body& GameObject::body() const {
  Body* body = scene_ && scene_->alive(id_) ? scene_->physics_->body(id_) : nullptr;
  return body ? *body : noBody;
}

bool GameObject::hasBody() const { return &body() != &noBody; }
void GameObject::setBodyShape(const BodyShape& shape) const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  if (!d) return;
  // The old body goes before the new one is attached under the same id.
  if (d->bodyShape) scene_->physics_->detach(id_);
  d->bodyShape = shape;
  scene_->physics_->attach(id_, shape, scene_->worldPose(*d), d->active);
}
const std::shared_ptr<const Model>& GameObject::model() const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  return d ? d->model : kNoModel;
}
void GameObject::setModel(std::shared_ptr<const Model> model) const {
  if (auto* d = scene_ ? scene_->find(id_) : nullptr) d->model = std::move(model);
}

}  // namespace hh
