#include "platform/bullet/bullet_physics.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/bullet/bullet_body.hpp"
#include "platform/bullet/bullet_convert.hpp"
#include "platform/scene.hpp"

namespace hh {

namespace {

// Bullet keeps contact points a little before bodies actually touch; nearer
// than this counts as touching, so a car resting on the road does not flicker
// in and out of contact.
constexpr btScalar kTouchDistance = 0.01f;

std::uint64_t key(ObjectId id) { return (std::uint64_t{id.generation} << 32) | id.index; }

bool touches(const btPersistentManifold& m) {
  for (int i = 0; i < m.getNumContacts(); ++i)
    if (m.getContactPoint(i).getDistance() <= kTouchDistance) return true;
  return false;
}

}  // namespace

BulletPhysics::BulletPhysics()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())) {
  world_->setGravity(btVector3(0, 0, 0));
  // Push overlapping bodies apart by position only, never by adding speed:
  // traffic sinks into the car a little before a substep sees it, and
  // recovering that as speed would fling the car ahead of the traffic or off
  // the road.
  world_->getSolverInfo().m_splitImpulse = true;
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
  world_->setInternalTickCallback(
      [](btDynamicsWorld* world, btScalar substep) {
        static_cast<BulletPhysics*>(world->getWorldUserInfo())->beforeSubstep(substep);
      },
      this, true);
  world_->setInternalTickCallback(
      [](btDynamicsWorld* world, btScalar) {
        static_cast<BulletPhysics*>(world->getWorldUserInfo())->afterSubstep();
      },
      this);
}

BulletPhysics::~BulletPhysics() = default;

void BulletPhysics::setGravity(glm::vec3 g) { world_->setGravity(toBullet(g)); }

glm::vec3 BulletPhysics::gravity() const { return toGlm(world_->getGravity()); }

Body* BulletPhysics::body(ObjectId id) {
  auto it = bodies_.find(id);
  return it == bodies_.end() ? nullptr : it->second.get();
}

void BulletPhysics::attach(ObjectId id, const BodyShape& shape, const Transform& world, bool active) {
  auto made = std::make_unique<BulletBody>(*world_, id, shape, world);
  detach(id);
  made->setInWorld(active);
  bodies_[id] = std::move(made);
}

void BulletPhysics::detach(ObjectId id) {
  if (bodies_.erase(id)) forgetPairsOf(id);
}

void BulletPhysics::moved(ObjectId id, const Transform& world) {
  if (auto it = bodies_.find(id); it != bodies_.end()) it->second->moveTo(world);
}

void BulletPhysics::activeChanged(ObjectId id, bool active) {
  auto it = bodies_.find(id);
  if (it == bodies_.end()) return;
  it->second->setInWorld(active);
  // Back in the world, a pair touches anew.
  forgetPairsOf(id);
}

void BulletPhysics::forgetPairsOf(ObjectId id) {
  const std::uint64_t k = key(id);
  std::erase_if(touching_, [k](const Pair& p) { return p.first == k || p.second == k; });
}

void BulletPhysics::beforeSubstep(float substep) {
  for (const auto& entry : bodies_)
    if (entry.second->inWorld()) entry.second->beforeSubstep(substep * substepsDone_);
}

void BulletPhysics::afterSubstep() {
  ++substepsDone_;
  std::set<Pair> now;
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    const btPersistentManifold& m = *dispatcher_->getManifoldByIndexInternal(i);
    if (!touches(m)) continue;
    const ObjectId a = static_cast<const BulletBody*>(m.getBody0()->getUserPointer())->id();
    const ObjectId b = static_cast<const BulletBody*>(m.getBody1()->getUserPointer())->id();
    const Pair pair{std::min(key(a), key(b)), std::max(key(a), key(b))};
    now.insert(pair);
    if (!touching_.contains(pair) && begunPairs_.insert(pair).second) begun_.push_back({a, b});
  }
  touching_ = std::move(now);
}

std::vector<Contact> BulletPhysics::step(float dt, Scene& scene) {
  begun_.clear();
  begunPairs_.clear();
  // A bad frame time would poison Bullet's clock for good.
  if (!std::isfinite(dt) || dt <= 0.0f) return {};
  substepsDone_ = 0;
  for (const auto& entry : bodies_) entry.second->beginStep();
  world_->stepSimulation(dt, kMaxSubsteps, kPhysicsSubstep);
  for (const auto& [id, body] : bodies_) {
    body->endStep();
    if (body->kind() == BodyKind::Dynamic && body->inWorld()) scene.setPoseFromPhysics(id, body->pose());
  }
  return std::exchange(begun_, {});
}

std::unique_ptr<Physics> makeBulletPhysics() { return std::make_unique<BulletPhysics>(); }

}  // namespace hh
