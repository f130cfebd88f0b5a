#include "platform/bullet/bullet_body.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/bullet/bullet_convert.hpp"

namespace hh {

namespace {

// Restitution 0 and some friction, so that the car lands on the road and stays
// there instead of bouncing; a little angular damping calms the spin a bump
// leaves. No linear damping: the game's jumps and pushes expect velocity to
// change by impulse / mass and nothing else.
constexpr btScalar kFriction = 0.5f;
constexpr btScalar kRestitution = 0.0f;
constexpr btScalar kAngularDamping = 0.1f;

std::string describe(ObjectId id) {
  return "object " + std::to_string(id.index) + " (generation " + std::to_string(id.generation) + ")";
}

}  // namespace

const BodyShape& checkedShape(ObjectId id, const BodyShape& shape) {
  const glm::vec3 h = shape.halfExtents;
  const auto positive = [](float x) { return std::isfinite(x) && x > 0.0f; };
  if (!positive(h.x) || !positive(h.y) || !positive(h.z))
    throw std::invalid_argument("the box collider of " + describe(id) +
                                " needs positive half extents, got (" + std::to_string(h.x) + ", " +
                                std::to_string(h.y) + ", " + std::to_string(h.z) + ")");
  if (shape.kind == BodyKind::Dynamic && !positive(shape.mass))
    throw std::invalid_argument("the dynamic body of " + describe(id) +
                                " needs a positive mass, got " + std::to_string(shape.mass));
  return shape;
}

std::unique_ptr<btBoxShape> boxOf(const BodyShape& shape) {
  auto box = std::make_unique<btBoxShape>(toBullet(shape.halfExtents));
  // Bullet keeps the margin inside the box; a small pickup must keep some
  // solid core.
  const float thinnest = std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
  box->setMargin(std::min(box->getMargin(), 0.2f * thinnest));
  return box;
}

namespace {

// Each kind only meets what the game needs it to: the car meets everything,
// the rest meet only dynamic bodies. Kinematic and no-response bodies report
// nothing under Bullet's default filters, hence the explicit layout.
int groupOf(BodyKind kind) {
  switch (kind) {
    case BodyKind::Dynamic: return btBroadphaseProxy::DefaultFilter;
    case BodyKind::Static: return btBroadphaseProxy::StaticFilter;
    case BodyKind::Kinematic: return btBroadphaseProxy::KinematicFilter;
    case BodyKind::Sensor: return btBroadphaseProxy::SensorTrigger;
  }
  return btBroadphaseProxy::DefaultFilter;
}

int maskOf(BodyKind kind) {
  if (kind == BodyKind::Dynamic)
    return btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::StaticFilter |
           btBroadphaseProxy::KinematicFilter | btBroadphaseProxy::SensorTrigger;
  return btBroadphaseProxy::DefaultFilter;
}

bool followsWrittenPoses(BodyKind kind) { return kind == BodyKind::Kinematic || kind == BodyKind::Sensor; }

}  // namespace

BulletBody::BulletBody(btDiscreteDynamicsWorld& world, ObjectId id, const BodyShape& shape,
                       const Transform& pose)
    : world_(world),
      id_(id),
      kind_(checkedShape(id, shape).kind),
      mass_(shape.kind == BodyKind::Dynamic ? shape.mass : 0.0f),
      centre_(btQuaternion::getIdentity(), toBullet(shape.center)),
      box_(boxOf(shape)),
      motion_(std::make_unique<btDefaultMotionState>(toBullet(pose), centre_.inverse())) {
  const float thinnest = std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});

  btVector3 inertia(0, 0, 0);
  if (mass_ > 0.0f) box_->calculateLocalInertia(mass_, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass_, motion_.get(), box_.get(), inertia);
  info.m_friction = kFriction;
  info.m_restitution = kRestitution;
  info.m_linearDamping = 0.0f;
  info.m_angularDamping = kAngularDamping;
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);

  switch (kind_) {
    case BodyKind::Dynamic:
      // Never asleep: gravity switches and impulses must always act.
      body_->setActivationState(DISABLE_DEACTIVATION);
      // A hard push down moves the car further in one substep than the road
      // is thick; sweeping its core keeps it from tunnelling through.
      body_->setCcdMotionThreshold(0.5f * thinnest);
      body_->setCcdSweptSphereRadius(0.9f * thinnest);
      break;
    case BodyKind::Static:
      break;
    case BodyKind::Kinematic:
    case BodyKind::Sensor:
      body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                               (kind_ == BodyKind::Sensor ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
      body_->setActivationState(DISABLE_DEACTIVATION);
      break;
  }
}

BulletBody::~BulletBody() { setInWorld(false); }

void BulletBody::setInWorld(bool in) {
  if (in == inWorld_) return;
  if (in) {
    if (followsWrittenPoses(kind_)) {
      // Whatever it was written to while away is where it starts, at rest:
      // no speed made up from the jump.
      btTransform now;
      motion_->getWorldTransform(now);
      body_->setWorldTransform(now);
      body_->setInterpolationWorldTransform(now);
      body_->setLinearVelocity(btVector3(0, 0, 0));
      body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    world_.addRigidBody(body_.get(), groupOf(kind_), maskOf(kind_));
  } else {
    world_.removeRigidBody(body_.get());
  }
  inWorld_ = in;
}

Transform BulletBody::pose() const { return toGlm(body_->getWorldTransform() * centre_.inverse()); }

void BulletBody::moveTo(const Transform& pose) {
  const btTransform object = toBullet(pose);
  motion_->m_graphicsWorldTrans = object;
  // A kinematic body picks the written pose up from its motion state at the
  // next step, and Bullet derives its velocity from the move.
  if (followsWrittenPoses(kind_)) return;
  // Dynamic and static bodies jump there; a dynamic one keeps its velocity.
  body_->setCenterOfMassTransform(object * centre_);
  if (inWorld_) world_.updateSingleAabb(body_.get());
}

void BulletBody::beginStep() {
  if (followsWrittenPoses(kind_)) stepStart_ = body_->getWorldTransform();
}

void BulletBody::beforeSubstep(btScalar elapsed) {
  if (!followsWrittenPoses(kind_)) return;
  btTransform now;
  btTransformUtil::integrateTransform(stepStart_, body_->getLinearVelocity(), body_->getAngularVelocity(),
                                      elapsed, now);
  body_->setWorldTransform(now);
}

void BulletBody::endStep() {
  // Where the game wrote it.
  if (followsWrittenPoses(kind_)) body_->setWorldTransform(body_->getInterpolationWorldTransform());
}

glm::vec3 BulletBody::velocity() const { return toGlm(body_->getLinearVelocity()); }

void BulletBody::setVelocity(glm::vec3 v) {
  body_->setLinearVelocity(toBullet(v));
  body_->activate();
}

glm::vec3 BulletBody::angularVelocity() const { return toGlm(body_->getAngularVelocity()); }

void BulletBody::setAngularVelocity(glm::vec3 w) {
  body_->setAngularVelocity(toBullet(w));
  body_->activate();
}

bool BulletBody::usesGravity() const { return !(body_->getFlags() & BT_DISABLE_WORLD_GRAVITY); }

void BulletBody::setUseGravity(bool on) {
  if (on) {
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(world_.getGravity());
  } else {
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
  body_->activate();
}

void BulletBody::applyImpulse(glm::vec3 impulse) {
  if (kind_ != BodyKind::Dynamic) return;
  body_->applyCentralImpulse(toBullet(impulse));
  body_->activate();
}

float BulletBody::mass() const { return mass_; }

}  // namespace hh
