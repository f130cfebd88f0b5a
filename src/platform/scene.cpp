#include "platform/scene.hpp"

namespace hh {

Scene::Scene(Store& store, std::unique_ptr<Physics> physics, SceneConfig config)
    : store_(store),
      physics_(std::move(physics)),
      log_(config.echoLog),
      random_(config.seed),
      frameTime_(config.frameTime) {}

Scene::~Scene() = default;

Scene::Data* Scene::find(ObjectId id) {
  if (!id.isSet() || id.index >= slots_.size()) return nullptr;
  Slot& s = slots_[id.index];
  return s.generation == id.generation ? s.data.get() : nullptr;
}

const Scene::Data* Scene::find(ObjectId id) const { return const_cast<Scene*>(this)->find(id); }

bool Scene::alive(ObjectId id) const { return find(id) != nullptr; }

ObjectId Scene::allocate(std::unique_ptr<Data> data) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].data = std::move(data);
  ++live_;
  return {index, slots_[index].generation};
}

GameObject Scene::create(std::string name) {
  auto d = std::make_unique<Data>();
  d->name = std::move(name);
  return {this, allocate(std::move(d))};
}

GameObject Scene::clone(GameObject tmpl, glm::vec3 position, glm::quat rotation) {
  const Data* t = find(tmpl.id());
  auto d = std::make_unique<Data>();
  if (t) {
    d->name = t->name;
    d->tag = t->tag;
    d->active = t->active;
    d->bodyShape = t->bodyShape;
    d->model = t->model;
  }
  d->local = {position, rotation};
  d->previous = d->local;
  const ObjectId id = allocate(std::move(d));
  const Data& made = *find(id);
  if (physics_ && made.bodyShape) physics_->attach(id, *made.bodyShape, made.local, made.active);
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
  // Children first; copy, since each child unlinks itself from this list.
  for (ObjectId child : std::vector<ObjectId>(d->children)) destroy({this, child});
  if (Data* p = find(d->parent)) std::erase(p->children, id);
  if (physics_ && d->bodyShape) physics_->detach(id);
  contactHandlers_.erase(id);
  Slot& s = slots_[id.index];
  s.data.reset();
  if (++s.generation == 0) s.generation = 1;  // 0 is kept for "never set"
  free_.push_back(id.index);
  --live_;
}

Transform Scene::worldPose(const Data& d) const {
  const Data* p = find(d.parent);
  return p ? compose(worldPose(*p), d.local) : d.local;
}

void Scene::setWorldPose(ObjectId id, Data& d, const Transform& world) {
  const Data* p = find(d.parent);
  d.local = p ? relativeTo(worldPose(*p), world) : world;
  notifyMoved(id);
}

void Scene::notifyMoved(ObjectId id) {
  Data* d = find(id);
  if (!d) return;
  if (physics_ && d->bodyShape) physics_->moved(id, worldPose(*d));
  for (ObjectId child : d->children) notifyMoved(child);
}

void Scene::setPoseFromPhysics(ObjectId id, const Transform& world) {
  if (Data* d = find(id)) d->local = world;
}

Transform Scene::previousPose(ObjectId id) const {
  const Data* d = find(id);
  return d ? d->previous : Transform{};
}

void Scene::onContact(GameObject self, std::function<void(GameObject)> handler) {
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

AudioSource& Scene::addAudioSource(std::string clip, bool loop) {
  audio_.push_back(std::make_unique<AudioSource>(std::move(clip), loop));
  return *audio_.back();
}

void Scene::start() {
  if (started_) return;
  started_ = true;
  for (Component* c : components_) c->start();
}

void Scene::frame() {
  if (!started_) start();
  ++frameCount_;
  time_ += frameTime_;
  for (Slot& s : slots_)
    if (s.data) s.data->previous = worldPose(*s.data);

  if (physics_) {
    for (const Contact& c : physics_->step(frameTime_, *this)) {
      // Each side's handler sees the other, unless an earlier contact of this
      // step has destroyed either of them.
      for (auto [self, other] : {std::pair{c.a, c.b}, std::pair{c.b, c.a}}) {
        auto h = contactHandlers_.find(self);
        if (h != contactHandlers_.end() && alive(self) && alive(other)) {
          auto handler = h->second;  // the handler may replace itself
          handler(GameObject{this, other});
        }
      }
    }
  }
  touchRouter_.route(*this);
  for (Animator* a : animators_)
    if (GameObject{this, a->object()}.activeInHierarchy()) a->playbackTime += frameTime_;
  for (Component* c : components_) c->frame();
  routines_.resumeFrame(time_, frameCount_);
  routines_.resumeEndOfFrame();
  input_.clearFrame();
}

// GameObject: every operation goes through the scene, so that a missing
// object is caught in one place.

bool GameObject::missing() const { return !scene_ || !scene_->alive(id_); }

namespace {
const std::string kEmpty;
const std::shared_ptr<const Model> kNoModel;
}  // namespace

const std::string& GameObject::name() const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  return d ? d->name : kEmpty;
}
void GameObject::setName(std::string name) const {
  if (auto* d = scene_ ? scene_->find(id_) : nullptr) d->name = std::move(name);
}
const std::string& GameObject::tag() const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  return d ? d->tag : kEmpty;
}
void GameObject::setTag(std::string tag) const {
  if (auto* d = scene_ ? scene_->find(id_) : nullptr) d->tag = std::move(tag);
}
bool GameObject::activeSelf() const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  return d && d->active;
}
bool GameObject::activeInHierarchy() const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  if (!d || !d->active) return false;
  return !d->parent.isSet() || GameObject{scene_, d->parent}.activeInHierarchy();
}
void GameObject::setActive(bool active) const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  if (!d || d->active == active) return;
  d->active = active;
  if (scene_->physics_ && d->bodyShape) scene_->physics_->activeChanged(id_, active);
}
glm::vec3 GameObject::position() const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  return d ? scene_->worldPose(*d).position : glm::vec3{0.0f};
}
void GameObject::setPosition(glm::vec3 p) const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  if (!d) return;
  Transform w = scene_->worldPose(*d);
  w.position = p;
  scene_->setWorldPose(id_, *d, w);
}
glm::quat GameObject::rotation() const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  return d ? scene_->worldPose(*d).rotation : glm::quat{1, 0, 0, 0};
}
void GameObject::setRotation(glm::quat r) const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  if (!d) return;
  Transform w = scene_->worldPose(*d);
  w.rotation = r;
  scene_->setWorldPose(id_, *d, w);
}
void GameObject::translate(glm::vec3 local) const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  if (!d) return;
  Transform w = scene_->worldPose(*d);
  w.position += w.rotation * local;
  scene_->setWorldPose(id_, *d, w);
}
GameObject GameObject::parent() const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  return d ? GameObject{scene_, d->parent} : GameObject{};
}
void GameObject::setParent(GameObject parent) const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  if (!d) return;
  const Transform world = scene_->worldPose(*d);
  if (auto* old = scene_->find(d->parent)) std::erase(old->children, id_);
  d->parent = {};
  if (auto* p = scene_->find(parent.id()); p && parent.id() != id_) {
    d->parent = parent.id();
    p->children.push_back(id_);
  }
  scene_->setWorldPose(id_, *d, world);
}
Body* GameObject::body() const {
  if (!scene_ || !scene_->physics_ || !scene_->alive(id_)) return nullptr;
  return scene_->physics_->body(id_);
}
void GameObject::setBodyShape(const BodyShape& shape) const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  if (!d) return;
  if (scene_->physics_ && d->bodyShape) scene_->physics_->detach(id_);
  d->bodyShape = shape;
  if (scene_->physics_) scene_->physics_->attach(id_, shape, scene_->worldPose(*d), d->active);
}
const std::shared_ptr<const Model>& GameObject::model() const {
  auto* d = scene_ ? scene_->find(id_) : nullptr;
  return d ? d->model : kNoModel;
}
void GameObject::setModel(std::shared_ptr<const Model> model) const {
  if (auto* d = scene_ ? scene_->find(id_) : nullptr) d->model = std::move(model);
}

}  // namespace hh
