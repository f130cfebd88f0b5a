#pragma once
#include <memory>
#include <unordered_map>

#include "platform/physics.hpp"

namespace hh {

// A physics world for scenes that need no real one: every body keeps what is
// written to it (speeds, the gravity switch, impulses as changes of speed)
// but nothing ever moves it, and no two bodies ever touch.
class NullPhysics final : public Physics {
 public:
  NullPhysics();
  ~NullPhysics() override;
  NullPhysics(const NullPhysics&) = delete;
  NullPhysics& operator=(const NullPhysics&) = delete;

  void setGravity(glm::vec3 g) override { gravity_ = g; }
  glm::vec3 gravity() const override { return gravity_; }
  Body* body(ObjectId id) override;

  void attach(ObjectId id, const BodyShape& shape, const Transform& world, bool active) override;
  void detach(ObjectId id) override;
  void moved(ObjectId, const Transform&) override {}
  void activeChanged(ObjectId, bool) override {}

  std::vector<Contact> step(float, Scene&) override { return {}; }

 private:
  class HeldBody;
  glm::vec3 gravity_{0.0f};
  std::unordered_map<ObjectId, std::unique_ptr<HeldBody>> bodies_;
};

std::unique_ptr<Physics> makeNullPhysics();

}  // namespace hh
