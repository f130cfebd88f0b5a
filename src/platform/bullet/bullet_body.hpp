#pragma once
#include "platform/bullet/linked.hpp"

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/body.hpp"
#include "platform/object_id.hpp"
#include "platform/transform.hpp"

namespace hh {

// Throws std::invalid_argument for a box without volume, a dynamic body
// without a positive mass or a linear or angular factor outside 0..1.
const BodyShape& checkedShape(ObjectId id, const BodyShape& shape);
// The collider of a shape, with the margin every body of ours gets.
std::unique_ptr<btBoxShape> boxOf(const BodyShape& shape);

// One scene object's rigid body: a box collider offset from the object's
// origin, its motion state and its membership in the world. The body leaves
// the world when destroyed.
class BulletBody final : public Body {
 public:
  // In recycled memory, as Bullet's own objects are.
  BT_DECLARE_ALIGNED_ALLOCATOR();

  // Throws std::invalid_argument as checkedShape does.
  BulletBody(btDiscreteDynamicsWorld& world, ObjectId id, const BodyShape& shape,
             const Transform& pose);
  ~BulletBody() override;
  BulletBody(const BulletBody&) = delete;
  BulletBody& operator=(const BulletBody&) = delete;

  glm::vec3 velocity() const override;
  void setVelocity(glm::vec3 v) override;
  glm::vec3 angularVelocity() const override;
  void setAngularVelocity(glm::vec3 w) override;
  bool usesGravity() const override;
  void setUseGravity(bool on) override;
  void applyImpulse(glm::vec3 impulse) override;
  float mass() const override;

  ObjectId id() const { return id_; }
  BodyKind kind() const { return kind_; }
  const btRigidBody& rigidBody() const { return *body_; }
  const btBoxShape& box() const { return *box_; }
  bool inWorld() const { return inWorld_; }
  // An inactive object has no physical presence: it is out of the world.
  void setInWorld(bool in);
  // The object's pose, from where the simulation has put the body.
  Transform pose() const;
  // The game has put the object somewhere else.
  void moveTo(const Transform& pose);

  // Bullet puts a kinematic body on its written pose for all the substeps of
  // a step at once, so a car it pushes runs ahead of it between writes and
  // the two touch and part every frame. These spread the move over the
  // substeps instead, at the velocity Bullet derived from it.
  void beginStep();
  void beforeSubstep(btScalar elapsed);
  void endStep();

 private:
  btDiscreteDynamicsWorld& world_;
  ObjectId id_;
  BodyKind kind_;
  float mass_;
  bool inWorld_ = false;
  // From the object's frame to the box centre, where the body is.
  btTransform centre_;
  btTransform stepStart_;
  std::unique_ptr<btBoxShape> box_;
  std::unique_ptr<btDefaultMotionState> motion_;
  std::unique_ptr<btRigidBody> body_;
};

}  // namespace hh
