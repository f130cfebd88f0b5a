#pragma once
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/body.hpp"
#include "platform/object_id.hpp"
#include "platform/transform.hpp"

namespace hh {

// A sensor (a pickup) kept out of Bullet's world, where each would cost a
// kinematic body moved and re-sorted in the broadphase on every substep.
// It follows the poses the game writes exactly as a kinematic body in the
// world would: the same velocity derived from each write, the same
// positions on each substep. BulletPhysics tests it against the dynamic
// bodies with Bullet's own box-box test, so it meets them when a body in
// the world would have.
class BulletSensor final : public Body {
 public:
  // In recycled memory, as Bullet's own objects are.
  BT_DECLARE_ALIGNED_ALLOCATOR();

  // Throws std::invalid_argument for a box without volume.
  BulletSensor(ObjectId id, const BodyShape& shape, const Transform& pose);

  // Nothing moves a sensor but the game: these keep what they are given.
  glm::vec3 velocity() const override;
  void setVelocity(glm::vec3 v) override;
  glm::vec3 angularVelocity() const override;
  void setAngularVelocity(glm::vec3 w) override;
  bool usesGravity() const override { return usesGravity_; }
  void setUseGravity(bool on) override { usesGravity_ = on; }
  void applyImpulse(glm::vec3) override {}
  float mass() const override { return 0.0f; }

  ObjectId id() const { return id_; }
  bool inWorld() const { return inWorld_; }
  // Back in the world, it starts at rest wherever it was written.
  void setInWorld(bool in);
  void moveTo(const Transform& pose);

  // As Bullet does for a kinematic body at the start of a step of
  // `seconds`: takes up where it was written, and the velocity that takes
  // it there (worked out when first needed: most sensors are nowhere near
  // a body to test).
  void beginStep(btScalar seconds);
  // Where it is `elapsed` seconds into the step.
  void placeAt(btScalar elapsed);
  // Where the game wrote it.
  void endStep() { centre_ = written_; }

  // Its box, centred on `centre()`.
  const btBoxShape& box() const { return *box_; }
  const btTransform& centre() const { return centre_; }
  // The span of z its box sweeps in this step.
  btScalar nearZ() const { return nearZ_; }
  btScalar farZ() const { return farZ_; }

 private:
  ObjectId id_;
  std::unique_ptr<btBoxShape> box_;
  // The game's writes, read as a motion state would give them to Bullet.
  btDefaultMotionState motion_;
  btTransform centre_;     // the box centre now
  btTransform written_;    // where the last step was to take it
  btTransform stepStart_;  // where it stood as this step began
  btTransform wasWritten_;  // where the step before was to take it
  btScalar stepSeconds_ = 0;
  void settleLinear() const;
  void settleAngular() const;
  mutable bool linearKnown_ = true;
  mutable bool angularKnown_ = true;
  mutable btVector3 linear_{0, 0, 0};
  mutable btVector3 angular_{0, 0, 0};
  btScalar nearZ_ = 0, farZ_ = 0;
  bool usesGravity_ = true;
  bool inWorld_ = false;
};

}  // namespace hh
