#pragma once
#include <glm/vec3.hpp>

namespace hh {

// How a scene object takes part in the physics world.
enum class BodyKind {
  Dynamic,    // moved by forces and contacts (the player's car)
  Static,     // never moves (the road)
  Kinematic,  // follows the positions the game writes (traffic)
  Sensor,     // follows written positions, reports contacts, pushes nothing (pickups)
};

// The collider of a scene object: a box, offset from the object's origin.
// Templates carry one, and each clone gets a body of its own from it.
struct BodyShape {
  BodyKind kind = BodyKind::Static;
  glm::vec3 halfExtents{0.5f};
  glm::vec3 center{0.0f};
  float mass = 0.0f;  // dynamic bodies only
  // How much forces and contacts may move a dynamic body along, and turn it
  // about, each world axis: 1 freely, 0 not at all. Where the game alone
  // moves or turns a body, a bump must not.
  glm::vec3 linearFactor{1.0f};
  glm::vec3 angularFactor{1.0f};
};

// A live rigid body.
class Body {
 public:
  virtual ~Body() = default;
  virtual glm::vec3 velocity() const = 0;
  virtual void setVelocity(glm::vec3 v) = 0;
  virtual glm::vec3 angularVelocity() const = 0;
  virtual void setAngularVelocity(glm::vec3 w) = 0;
  virtual bool usesGravity() const = 0;
  virtual void setUseGravity(bool on) = 0;
  // An instant change of momentum: the velocity changes by impulse / mass.
  virtual void applyImpulse(glm::vec3 impulse) = 0;
  virtual float mass() const = 0;
};

}  // namespace hh
