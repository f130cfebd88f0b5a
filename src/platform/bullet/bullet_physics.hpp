#pragma once
#include "platform/bullet/linked.hpp"

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics.hpp"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace hh {

class BulletBody;

// The scene's rigid-body world on Bullet. It steps in fixed substeps of
// kPhysicsSubstep, and reports each pair of bodies that begins to touch
// once, until they part. It has no gravity until the game sets one.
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

  std::vector<Contact> step(float dt, Scene& scene) override;

 private:
  using Pair = std::pair<std::uint64_t, std::uint64_t>;
  void beforeSubstep(float substep);
  void afterSubstep();
  void forgetPairsOf(ObjectId id);

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  // After the world they live in, so that they leave it before it goes.
  std::unordered_map<ObjectId, std::unique_ptr<BulletBody>> bodies_;

  int substepsDone_ = 0;  // in this step
  std::set<Pair> touching_;  // as of the last substep
  // This step's, in the order they began; a pair that parts and touches
  // again within one step is reported once.
  std::vector<Contact> begun_;
  std::set<Pair> begunPairs_;
};

std::unique_ptr<Physics> makeBulletPhysics();

}  // namespace hh
