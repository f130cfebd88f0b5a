/*
 * Keeps one body per object id in a map, where attach makes it, body finds it and detach destroys
 * it, so a pointer from body holds only until that id is detached or attached again.
 */
#include "platform/headless/null_physics.hpp"

namespace hh {

class NullPhysics::HeldBody final : public Body {
 public:
  explicit HeldBody(float mass) : mass_(mass) {}
  glm::vec3 velocity() const override { return velocity_; }
  void setVelocity(glm::vec3 v) override { velocity_ = v; }
  glm::vec3 angularVelocity() const override { return angular_; }
  void setAngularVelocity(glm::vec3 w) override { angular_ = w; }
  bool usesGravity() const override { return gravity_; }
  void setUseGravity(bool on) override { gravity_ = on; }
  // A body without mass (static, kinematic, sensor) is not pushed.
  void applyImpulse(glm::vec3 impulse) override {
    if (mass_ > 0.0f) velocity_ += impulse / mass_;
  }
  float mass() const override { return mass_; }

 private:
  float mass_;
  glm::vec3 velocity_{0.0f};
  glm::vec3 angular_{0.0f};
  bool gravity_ = true;
};

NullPhysics::NullPhysics() = default;
// Defined here, where HeldBody is complete, because the map's unique_ptrs must be able to delete
// it.
NullPhysics::~NullPhysics() = default;

Body* NullPhysics::body(ObjectId id) {
  auto it = bodies_.find(id);
  return it == bodies_.end() ? nullptr : it->second.get();
}

void NullPhysics::attach(ObjectId id, const BodyShape& shape, const Transform&, bool) {
  // Other kinds get mass 0 whatever their shape says, which makes applyImpulse skip them; a
  // dynamic mass of 2 turns an impulse of 6 into 3 of speed.
  bodies_[id] = std::make_unique<HeldBody>(shape.kind == BodyKind::Dynamic ? shape.mass : 0.0f);
}

void NullPhysics::detach(ObjectId id) { bodies_.erase(id); }

std::unique_ptr<Physics> makeNullPhysics() { return std::make_unique<NullPhysics>(); }

}  // namespace hh
