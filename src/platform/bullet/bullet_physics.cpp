#include "platform/bullet/bullet_physics.hpp"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/bullet/bullet_body.hpp"
#include "platform/bullet/bullet_convert.hpp"
#include "platform/bullet/bullet_sensor.hpp"
#include "platform/scene.hpp"

namespace hh {

namespace {

// Bullet keeps contact points a little before bodies actually touch; nearer
// than this counts as touching, so a car resting on the road does not flicker
// in and out of contact.
constexpr btScalar kTouchDistance = 0.01f;

constexpr std::size_t kPairRoom = 64;

// Bullet's own pools of contact manifolds and pair algorithms hold 4096 of
// each unless told, some 4 MB written through at the start; the road never
// has more than a few bodies touching at once. Past the pool Bullet takes
// from the heap, so the room is only a cost, never a limit.
btDefaultCollisionConstructionInfo poolsForTheRoad() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = static_cast<int>(kPairRoom);
  info.m_defaultMaxCollisionAlgorithmPoolSize = static_cast<int>(kPairRoom);
  return info;
}

std::uint64_t key(ObjectId id) { return (std::uint64_t{id.generation} << 32) | id.index; }

bool touches(const btPersistentManifold& m) {
  for (int i = 0; i < m.getNumContacts(); ++i)
    if (m.getContactPoint(i).getDistance() <= kTouchDistance) return true;
  return false;
}

// Whether Bullet's box-box test finds the boxes touching.
struct BoxesTouch final : btDiscreteCollisionDetectorInterface::Result {
  bool found = false;
  void setShapeIdentifiersA(int, int) override {}
  void setShapeIdentifiersB(int, int) override {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
    found = found || depth <= kTouchDistance;
  }
};

}  // namespace

// Bullet's world, telling us when it takes up the poses written to its
// kinematic bodies, so that the sensors do the same at the same moment.
class BulletPhysics::World final : public btDiscreteDynamicsWorld {
 public:
  World(BulletPhysics& physics)
      : btDiscreteDynamicsWorld(physics.dispatcher_.get(), physics.broadphase_.get(), physics.solver_.get(),
                                physics.configuration_.get()),
        physics_(physics) {}

 protected:
  void saveKinematicState(btScalar seconds) override {
    btDiscreteDynamicsWorld::saveKinematicState(seconds);
    physics_.beginSensorStep(seconds);
  }
  // As Bullet's own, but last substep's predictive contacts are emptied in
  // place: Bullet frees their list and so allocates a new one on every substep
  // in which the falling car sweeps.
  void createPredictiveContacts(btScalar seconds) override {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
    m_predictiveManifolds.resize(0);
    if (m_nonStaticRigidBodies.size() > 0)
      createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), seconds);
  }

 private:
  BulletPhysics& physics_;
};

BulletPhysics::BulletPhysics()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(poolsForTheRoad())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<World>(*this)) {
  world_->setGravity(btVector3(0, 0, 0));
  // Room for the fullest road, so that a run never grows them.
  for (auto* pairs : {&touching_, &now_, &begunPairs_}) pairs->reserve(kPairRoom);
  for (auto* contacts : {&sensorContacts_, &begun_}) contacts->reserve(kPairRoom);
  // The road stands still between the game's moves, which update its box
  // themselves.
  world_->setForceUpdateAllAabbs(false);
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
  if (auto it = bodies_.find(id); it != bodies_.end()) return it->second.get();
  if (auto it = sensors_.find(id); it != sensors_.end()) return it->second.get();
  return nullptr;
}

void BulletPhysics::attach(ObjectId id, const BodyShape& shape, const Transform& world, bool active) {
  if (shape.kind == BodyKind::Sensor) {
    auto made = std::make_unique<BulletSensor>(id, shape, world);
    detach(id);
    sensors_[id] = std::move(made);
  } else {
    auto made = std::make_unique<BulletBody>(*world_, id, shape, world);
    detach(id);
    bodies_[id] = std::move(made);
  }
  activeChanged(id, active);
}

void BulletPhysics::detach(ObjectId id) {
  activeChanged(id, false);
  if (bodies_.erase(id) + sensors_.erase(id)) forgetPairsOf(id);
}

void BulletPhysics::moved(ObjectId id, const Transform& world) {
  if (auto it = sensors_.find(id); it != sensors_.end()) return it->second->moveTo(world);
  if (auto it = bodies_.find(id); it != bodies_.end()) it->second->moveTo(world);
}

void BulletPhysics::activeChanged(ObjectId id, bool active) {
  if (auto it = sensors_.find(id); it != sensors_.end()) {
    BulletSensor* sensor = it->second.get();
    if (sensor->inWorld() == active) return;
    sensor->setInWorld(active);
    if (active)
      sensorsByZ_.push_back(sensor);
    else
      std::erase(sensorsByZ_, sensor);
  } else if (auto body = bodies_.find(id); body != bodies_.end()) {
    BulletBody* b = body->second.get();
    if (b->inWorld() == active) return;
    b->setInWorld(active);
    if (b->kind() == BodyKind::Dynamic) {
      if (active)
        dynamic_.push_back(b);
      else
        std::erase(dynamic_, b);
    }
  } else {
    return;
  }
  // Back in the world, a pair touches anew.
  forgetPairsOf(id);
}

void BulletPhysics::reserve(BodyKind kind, std::size_t count) {
  // Made and dropped on the side, leaving the world and the bodies it holds
  // as they were: what they took stays in recycled memory for the bodies to
  // come, with room in the maps and lists for them.
  const BodyShape shape{kind, glm::vec3{0.5f}, glm::vec3{0.0f}, kind == BodyKind::Dynamic ? 1.0f : 0.0f};
  auto holdRoom = [count](auto& byId) {
    byId.reserve(byId.size() + count);
    // Ids of generation 0, which no object has.
    for (std::uint32_t i = 0; i < count; ++i) byId.try_emplace(ObjectId{i, 0});
    for (std::uint32_t i = 0; i < count; ++i) byId.erase(ObjectId{i, 0});
  };
  if (kind == BodyKind::Sensor) {
    std::vector<std::unique_ptr<BulletSensor>> made;
    for (std::size_t i = 0; i < count; ++i) made.push_back(std::make_unique<BulletSensor>(ObjectId{}, shape, Transform{}));
    holdRoom(sensors_);
    sensorsByZ_.reserve(sensorsByZ_.size() + count);
    // Each may touch a dynamic body at once.
    for (auto* pairs : {&touching_, &now_, &begunPairs_}) pairs->reserve(pairs->capacity() + count);
    for (auto* contacts : {&sensorContacts_, &begun_}) contacts->reserve(contacts->capacity() + count);
    return;
  }
  std::vector<std::unique_ptr<BulletBody>> made;
  for (std::size_t i = 0; i < count; ++i)
    made.push_back(std::make_unique<BulletBody>(*world_, ObjectId{}, shape, Transform{}));
  holdRoom(bodies_);
  if (kind == BodyKind::Dynamic) dynamic_.reserve(dynamic_.size() + count);
  // The proxies and tree nodes a body in the world takes, from a broadphase
  // of their own, apart so that they make no pairs.
  btDbvtBroadphase apart;
  std::vector<btBroadphaseProxy*> proxies;
  for (std::size_t i = 0; i < count; ++i) {
    const btVector3 at(10.0f * static_cast<float>(i), 0, 0);
    proxies.push_back(apart.createProxy(at, at + btVector3(1, 1, 1), BOX_SHAPE_PROXYTYPE, nullptr, 0, 0, dispatcher_.get()));
  }
  for (btBroadphaseProxy* p : proxies) apart.destroyProxy(p, dispatcher_.get());
}

void BulletPhysics::forgetPairsOf(ObjectId id) {
  const std::uint64_t k = key(id);
  std::erase_if(touching_, [k](const Pair& p) { return p.first == k || p.second == k; });
}

void BulletPhysics::beginSensorStep(float seconds) {
  widestSweep_ = 0.0f;
  for (BulletSensor* s : sensorsByZ_) {
    s->beginStep(seconds);
    widestSweep_ = std::max(widestSweep_, s->farZ() - s->nearZ());
  }
  // Along the road they keep their order from step to step: this sort finds
  // them nearly sorted, and keeps equals as they were.
  for (std::size_t i = 1; i < sensorsByZ_.size(); ++i)
    for (std::size_t j = i; j > 0 && sensorsByZ_[j]->nearZ() < sensorsByZ_[j - 1]->nearZ(); --j)
      std::swap(sensorsByZ_[j], sensorsByZ_[j - 1]);
}

void BulletPhysics::beforeSubstep(float substep) {
  const float elapsed = substep * substepsDone_;
  for (const auto& entry : bodies_)
    if (entry.second->inWorld()) entry.second->beforeSubstep(elapsed);
  sensorContacts_.clear();
  findSensorContacts(elapsed);
}

void BulletPhysics::findSensorContacts(float elapsed) {
  for (const BulletBody* body : dynamic_) {
    const btTransform& pose = body->rigidBody().getWorldTransform();
    btVector3 lo, hi;
    body->box().getAabb(pose, lo, hi);
    // Only sensors whose sweep reaches the body's span of z can touch it.
    auto first = std::partition_point(sensorsByZ_.begin(), sensorsByZ_.end(), [&](const BulletSensor* s) {
      return s->nearZ() < lo.z() - widestSweep_;
    });
    for (auto it = first; it != sensorsByZ_.end() && (*it)->nearZ() <= hi.z(); ++it) {
      BulletSensor& s = **it;
      if (s.farZ() < lo.z()) continue;
      // Where it stands for this substep, as it would for Bullet's tests.
      s.placeAt(elapsed);
      btDiscreteCollisionDetectorInterface::ClosestPointInput input;
      input.m_transformA = pose;
      input.m_transformB = s.centre();
      BoxesTouch touch;
      btBoxBoxDetector(&body->box(), &s.box()).getClosestPoints(input, touch, nullptr);
      if (touch.found) sensorContacts_.push_back({body->id(), s.id()});
    }
  }
}

void BulletPhysics::afterSubstep() {
  ++substepsDone_;
  now_.clear();
  auto meet = [this](ObjectId a, ObjectId b) {
    const Pair pair{std::min(key(a), key(b)), std::max(key(a), key(b))};
    now_.push_back(pair);
    if (!std::binary_search(touching_.begin(), touching_.end(), pair) &&
        std::find(begunPairs_.begin(), begunPairs_.end(), pair) == begunPairs_.end()) {
      begunPairs_.push_back(pair);
      begun_.push_back({a, b});
    }
  };
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    const btPersistentManifold& m = *dispatcher_->getManifoldByIndexInternal(i);
    if (!touches(m)) continue;
    meet(static_cast<const BulletBody*>(m.getBody0()->getUserPointer())->id(),
         static_cast<const BulletBody*>(m.getBody1()->getUserPointer())->id());
  }
  for (const Contact& c : sensorContacts_) meet(c.a, c.b);
  std::sort(now_.begin(), now_.end());
  std::swap(touching_, now_);
}

std::vector<Contact> BulletPhysics::step(float dt, Scene& scene) {
  std::vector<Contact> begun;
  stepInto(dt, scene, begun);
  return begun;
}

void BulletPhysics::stepInto(float dt, Scene& scene, std::vector<Contact>& begun) {
  begun_.clear();
  begunPairs_.clear();
  begun.clear();
  // A bad frame time would poison Bullet's clock for good.
  if (!std::isfinite(dt) || dt <= 0.0f) return;
  substepsDone_ = 0;
  for (const auto& entry : bodies_) entry.second->beginStep();
  world_->stepSimulation(dt, kMaxSubsteps, kPhysicsSubstep);
  for (const auto& [id, body] : bodies_) {
    body->endStep();
    if (body->kind() == BodyKind::Dynamic && body->inWorld()) scene.setPoseFromPhysics(id, body->pose());
  }
  for (BulletSensor* s : sensorsByZ_) s->endStep();
  std::swap(begun, begun_);
}

std::unique_ptr<Physics> makeBulletPhysics() { return std::make_unique<BulletPhysics>(); }

}  // namespace hh
