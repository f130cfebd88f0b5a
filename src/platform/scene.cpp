/*
 * Keeps the game's objects in slots reached by index and generation, and steps the whole scene one
 * fixed frame at a time. Object data is looked up through find, so an id whose object is gone
 * gives null and its callers fall back to a default or do nothing. Poses are stored relative to
 * the parent and turned into world poses on demand, while bodies in the physics are told of each
 * move. A frame records the starting poses first, then lets physics, handlers, components and
 * routines change them.
 */
#include "platform/scene.hpp"

#include <algorithm>

#include "platform/audio_output.hpp"
#include "platform/headless/null_physics.hpp"

namespace hh {

// A null physics is replaced here, so the rest of the class uses physics_ without checking it.
Scene::Scene(Store& store, std::unique_ptr<Physics> physics, SceneConfig config)
    : store_(store),
      physics_(physics ? std::move(physics) : makeNullPhysics()),
      log_(std::move(config.log)),
      random_(config.seed),
      frameTime_(config.frameTime) {}

Scene::~Scene() = default;

Scene::Data* Scene::find(ObjectId id) {
  if (!id.isSet() || id.index >= slots_.size()) return nullptr;
  Slot& s = slots_[id.index];
  // The generation tells a slot's objects apart: once {3, 1} is destroyed, slot 3 moves to
  // generation 2, and the old id finds nothing even after a new object takes the slot as {3, 2}.
  return s.live && s.generation == id.generation ? s.data.get() : nullptr;
}

const Scene::Data* Scene::find(ObjectId id) const { return const_cast<Scene*>(this)->find(id); }

bool Scene::alive(ObjectId id) const { return find(id) != nullptr; }

ObjectId Scene::allocate() {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    // No freed slot is left, so one is added at the end, with storage made ahead by reserve if
    // there is some.
    index = static_cast<std::uint32_t>(slots_.size());
    Slot& added = slots_.emplace_back();
    if (spare_.empty()) {
      added.data = std::make_unique<Data>();
    } else {
      added.data = std::move(spare_.back());
      spare_.pop_back();
    }
    // Room to free every slot, so that destroying never allocates.
    free_.reserve(slots_.capacity());
  }
  slots_[index].live = true;
  ++live_;
  return {index, slots_[index].generation};
}

void Scene::reserve(std::size_t count) {
  // Spare storage already stands for slots to come, so it counts too: 10 slots, 5 spare and a
  // count of 20 ask for room for 35.
  slots_.reserve(slots_.size() + spare_.size() + count);
  free_.reserve(slots_.capacity());
  for (std::size_t i = 0; i < count; ++i) spare_.push_back(std::make_unique<Data>());
  // Each may meet another in one step.
  touches_.reserve(touches_.capacity() + count);
  contacts_.reserve(contacts_.capacity() + count);
}

GameObject Scene::create(std::string name) {
  const ObjectId id = allocate();
  find(id)->name = std::move(name);
  return {this, id};
}

GameObject Scene::clone(GameObject tmpl, glm::vec3 position, glm::quat rotation) {
  // Its storage stays where it is as slots are added.
  const Data* t = find(tmpl.id());
  const ObjectId id = allocate();
  Data& d = *find(id);
  // A template that is gone still yields an object, nameless and active, at the given pose. The
  // template's children are not copied.
  if (t) {
    d.name = t->name;
    d.tag = t->tag;
    d.active = t->active;
    d.bodyShape = t->bodyShape;
    d.model = t->model;
  }
  d.local = {position, rotation};
  // Until the next frame records it, previousPose would otherwise give a default pose, not the
  // place where the clone appeared.
  d.previous = d.local;
  if (d.bodyShape) physics_->attach(id, *d.bodyShape, d.local, d.active);
  return {this, id};
}

GameObject Scene::spawn(GameObject tmpl, glm::vec3 position, std::string name) {
  GameObject o = clone(tmpl, position, glm::quat{1, 0, 0, 0});
  o.setName(std::move(name));
  o.setActive(true);
  return o;
}

void Scene::destroy(GameObject object) {
  Data* d = find(object.id());
  if (!d) return;
  const ObjectId id = object.id();
  // Children first, in their order; each unlinks itself from this list, and
  // one that cannot is taken off it here.
  while (!d->children.empty()) {
    const ObjectId child = d->children.front();
    destroy({this, child});
    // A child already gone returns early from destroy without unlinking itself; left at the front,
    // it would keep this loop going for ever.
    if (!d->children.empty() && d->children.front() == child) d->children.erase(d->children.begin());
  }
  if (Data* p = find(d->parent)) std::erase(p->children, id);
  if (d->bodyShape) physics_->detach(id);
  contactHandlers_.erase(id);
  Slot& s = slots_[id.index];
  // Emptied as new, but for the room its texts and list of children hold.
  std::string name = std::move(d->name), tag = std::move(d->tag);
  // The loop above has emptied the list, so only its capacity is carried over.
  std::vector<ObjectId> children = std::move(d->children);
  *d = Data{};
  d->name = std::move(name);
  d->name.clear();
  d->tag = std::move(tag);
  d->tag.clear();
  d->children = std::move(children);
  s.live = false;
  if (++s.generation == 0) s.generation = 1;  // 0 is kept for "never set"
  free_.push_back(id.index);
  --live_;
}

// Works up through the parents by recursion; an object whose parent is unset or gone has its local
// pose as its world pose.
Transform Scene::worldPose(const Data& d) const {
  const Data* p = find(d.parent);
  return p ? compose(worldPose(*p), d.local) : d.local;
}

// The result is a world pose, stamped with the frame it belongs to. It is built from the current
// local poses, so frame calls it before anything in the step can move them.
const Transform& Scene::poseAtFrameStart(Data& d) {
  if (d.previousFrame != frameCount_) {
    Data* p = find(d.parent);
    d.previous = p ? compose(poseAtFrameStart(*p), d.local) : d.local;
    d.previousFrame = frameCount_;
  }
  return d.previous;
}

void Scene::setWorldPose(ObjectId id, Data& d, const Transform& world) {
  const Data* p = find(d.parent);
  // The inverse of worldPose: the local pose is chosen so that composing it with the parent's
  // gives back `world`.
  d.local = p ? relativeTo(worldPose(*p), world) : world;
  notifyMoved(id);
}

void Scene::notifyMoved(ObjectId id) {
  Data* d = find(id);
  if (!d) return;
  if (d->bodyShape) physics_->moved(id, worldPose(*d));
  // Children keep their local poses, but their world poses moved with this one, so their bodies
  // must hear of it as well.
  for (ObjectId child : d->children) notifyMoved(child);
}

void Scene::setPoseFromPhysics(ObjectId id, const Transform& world) {
  // Written as it comes, with no conversion through a parent, and without notifyMoved, which would
  // send the pose straight back to the physics.
  if (Data* d = find(id)) d->local = world;
}

Transform Scene::previousPose(ObjectId id) const {
  const Data* d = find(id);
  return d ? d->previous : Transform{};
}

void Scene::onContact(GameObject self, std::function<void(const Touched&)> handler) {
  // One handler an object: a second call replaces the first.
  contactHandlers_[self.id()] = std::move(handler);
}

Widget* Scene::findWidget(std::string_view name) const {
  for (const auto& w : widgets_)
    if (w->name() == name) return w.get();
  return nullptr;
}

const Canvas* Scene::canvasOn(ObjectId object) const {
  for (const Canvas* c : canvases_)
    if (c->object() == object) return c;
  return nullptr;
}

ObjectId Scene::parentOf(ObjectId id) const {
  const Data* d = find(id);
  return d ? d->parent : ObjectId{};
}

bool Scene::keptAcrossScenes(GameObject object) const { return std::find(kept_.begin(), kept_.end(), object.id()) != kept_.end(); }

AudioSource& Scene::addAudioSource(std::string clip, bool loop) {
  // Held by pointer, so the reference returned stays good when the vector grows.
  audio_.push_back(std::make_unique<AudioSource>(std::move(clip), loop));
  return *audio_.back();
}

void Scene::start() {
  if (started_) return;
  // Set before the loop, so that a start() called from within a component's start step returns at
  // once.
  started_ = true;
  for (Component* c : components_) c->start();
}

void Scene::frame() {
  if (!started_) start();
  // Counted up before the poses are recorded: the first frame is 1, so the 0 in new object data
  // never passes for a pose already taken.
  ++frameCount_;
  time_ += frameTime_;
  for (Slot& s : slots_)
    if (s.live) poseAtFrameStart(*s.data);

  // Names first: a handler may destroy an object that a later contact of this
  // step touched, and that contact still happened.
  physics_->stepInto(frameTime_, *this, contacts_);
  touches_.clear();
  // Each contact is looked at from both sides: with handlers on both a and b it gives two touches,
  // with one on a alone just {a, b}.
  for (const Contact& c : contacts_)
    for (auto [self, other] : {std::pair{c.a, c.b}, std::pair{c.b, c.a}})
      if (contactHandlers_.contains(self) && alive(other)) touches_.push_back({self, GameObject{this, other}});
  for (const Touch& t : touches_) {
    auto h = contactHandlers_.find(t.self);
    // An earlier handler in this loop may have destroyed self, which also removes its handler.
    if (h == contactHandlers_.end() || !alive(t.self)) continue;
    auto handler = h->second;  // the handler may replace itself
    handler(t.other);
  }
  touchRouter_.route(*this);
  for (Animator* a : animators_)
    if (GameObject{this, a->object()}.activeInHierarchy()) a->playbackTime += frameTime_;
  for (Component* c : components_) c->frame();
  routines_.resumeFrame(time_, frameCount_);
  routines_.resumeEndOfFrame();
  if (audioOutput_) audioOutput_->play(audio_);
  store_.retryPending();
  // Cleared at the end, since the steps above may still read this frame's input.
  input_.clearFrame();
}

}  // namespace hh
