#pragma once
#include "platform/bullet/linked.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/bullet/bullet_memory.hpp"
#include "platform/physics.hpp"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace hh {

class BulletBody;
class BulletSensor;

// The scene's rigid-body world on Bullet. It steps in fixed substeps of
// kPhysicsSubstep, so that a run plays the same at any frame rate, and reports each pair of bodies
// that begins to touch once, until they part; it has no gravity until the game sets one. Sensors stay out of Bullet's
// world (see BulletSensor): on each substep, after the pairs Bullet found,
// it reports the sensors that began touching a dynamic body, nearest along
// z first.
class BulletPhysics final : public Physics {
 public:
  // A long frame loses time beyond this rather than stalling the next one.
  static constexpr int kMaxSubsteps = 8;

  BulletPhysics();
  ~BulletPhysics() override;
  BulletPhysics(const BulletPhysics&) = delete;
  BulletPhysics& operator=(const BulletPhysics&) = delete;

  void setGravity(glm::vec3 g) override;
  glm::vec3 gravity() const override;
  Body* body(ObjectId id) override;

  void attach(ObjectId id, const BodyShape& shape, const Transform& world, bool active) override;
  void detach(ObjectId id) override;
  void moved(ObjectId id, const Transform& world) override;
  void activeChanged(ObjectId id, bool active) override;
  void reserve(BodyKind kind, std::size_t count) override;

  std::vector<Contact> step(float dt, Scene& scene) override;
  void stepInto(float dt, Scene& scene, std::vector<Contact>& begun) override;

 private:
  using Pair = std::pair<std::uint64_t, std::uint64_t>;
  class World;
  void beginSensorStep(float seconds);
  void beforeSubstep(float substep);
  void afterSubstep();
  void findSensorContacts(float elapsed);
  void forgetPairsOf(ObjectId id);

  template <class T>
  using ById = std::unordered_map<ObjectId, std::unique_ptr<T>, std::hash<ObjectId>, std::equal_to<ObjectId>,
                                  RecycledAllocator<std::pair<const ObjectId, std::unique_ptr<T>>>>;
  // First, so that Bullet allocates from recycled memory from the start.
  struct UsesRecycledMemory {
    UsesRecycledMemory() { useRecycledMemoryForBullet(); }
  } recycled_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  // After the world they live in, so that they leave it before it goes.
  ById<BulletBody> bodies_;
  ById<BulletSensor> sensors_;
  // The dynamic bodies, and the sensors in the world ordered by the near end
  // of the span of z they sweep in this step.
  std::vector<BulletBody*> dynamic_;
  std::vector<BulletSensor*> sensorsByZ_;
  float widestSweep_ = 0.0f;

  int substepsDone_ = 0;  // in this step
  // Kept between substeps and steps so that stepping allocates nothing once
  // they have grown: the pairs touching as of the last substep (sorted), the
  // ones found in this substep, and this substep's sensor pairs, in order.
  std::vector<Pair> touching_;
  std::vector<Pair> now_;
  std::vector<Contact> sensorContacts_;
  // This step's, in the order they began; a pair that parts and touches
  // again within one step is reported once.
  std::vector<Contact> begun_;
  std::vector<Pair> begunPairs_;
};

std::unique_ptr<Physics> makeBulletPhysics();

}  // namespace hh
