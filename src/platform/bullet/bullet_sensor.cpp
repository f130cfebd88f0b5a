/*
 * Follows a sensor box through each step from the poses the game writes, without a Bullet body. A
 * pose from moveTo waits in the motion state until beginStep takes it up; placeAt then gives the
 * box's place within the step, and endStep settles it on the written pose.
 */
#include "platform/bullet/bullet_sensor.hpp"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>

#include "platform/bullet/bullet_body.hpp"
#include "platform/bullet/bullet_convert.hpp"

namespace hh {

// The motion state applies the inverse of the offset it is given, so passing the shape's centre
// already inverted yields the pose times that centre.
BulletSensor::BulletSensor(ObjectId id, const BodyShape& shape, const Transform& pose)
    : id_(id),
      box_(boxOf(checkedShape(id, shape))),
      motion_(toBullet(pose), btTransform(btQuaternion::getIdentity(), toBullet(shape.center)).inverse()) {
  motion_.getWorldTransform(centre_);
  written_ = centre_;
  stepStart_ = centre_;
}

glm::vec3 BulletSensor::velocity() const {
  settleLinear();
  return toGlm(linear_);
}
void BulletSensor::setVelocity(glm::vec3 v) {
  linear_ = toBullet(v);
  linearKnown_ = true;
}
glm::vec3 BulletSensor::angularVelocity() const {
  settleAngular();
  return toGlm(angular_);
}
void BulletSensor::setAngularVelocity(glm::vec3 w) {
  angular_ = toBullet(w);
  angularKnown_ = true;
}

// Each half of btTransformUtil::calculateVelocity, as Bullet works it out.
void BulletSensor::settleLinear() const {
  if (linearKnown_) return;
  // Only beginStep clears the known flags, and it sets the seconds first, so this divisor always
  // comes from a step.
  linear_ = (written_.getOrigin() - wasWritten_.getOrigin()) / stepSeconds_;
  linearKnown_ = true;
}

void BulletSensor::settleAngular() const {
  if (angularKnown_) return;
  btVector3 axis;
  btScalar angle;
  btTransformUtil::calculateDiffAxisAngle(wasWritten_, written_, axis, angle);
  angular_ = axis * angle / stepSeconds_;
  angularKnown_ = true;
}

void BulletSensor::setInWorld(bool in) {
  if (in && !inWorld_) {
    // Without taking up the current pose here, a move made while out of the world would become a
    // velocity in the next step.
    motion_.getWorldTransform(centre_);
    written_ = centre_;
    linearKnown_ = angularKnown_ = true;
    linear_.setValue(0, 0, 0);
    angular_.setValue(0, 0, 0);
  }
  inWorld_ = in;
}

void BulletSensor::moveTo(const Transform& pose) { motion_.m_graphicsWorldTrans = toBullet(pose); }

void BulletSensor::beginStep(btScalar seconds) {
  stepStart_ = centre_;
  wasWritten_ = written_;
  motion_.getWorldTransform(written_);
  stepSeconds_ = seconds;
  linearKnown_ = angularKnown_ = false;
  const btScalar half = box_->getHalfExtentsWithMargin().z();
  nearZ_ = std::min(stepStart_.getOrigin().z(), written_.getOrigin().z()) - half;
  farZ_ = std::max(stepStart_.getOrigin().z(), written_.getOrigin().z()) + half;
}

void BulletSensor::placeAt(btScalar elapsed) {
  settleLinear();
  settleAngular();
  // Counts from the step's start, not the last substep, so rounding does not build up.
  btTransformUtil::integrateTransform(stepStart_, linear_, angular_, elapsed, centre_);
}

}  // namespace hh
