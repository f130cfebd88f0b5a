#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/audio.hpp"
#include "platform/component.hpp"
#include "platform/frame_time.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/physics.hpp"
#include "platform/random.hpp"
#include "platform/routine.hpp"
#include "platform/store.hpp"
#include "platform/transform.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/touch_router.hpp"
#include "platform/widgets.hpp"
#include "platform/world_look.hpp"

namespace hh {

class AudioOutput;

// The other side of a contact, with the name and tag it had when the physics
// step ended: an earlier contact of the same step may have destroyed it since,
// and a crash into a car already swept away is still a crash.
struct Touched {
  Touched(GameObject other) : object(other), name(other.name()), tag(other.tag()) {}
  GameObject object;
  std::string name;
  std::string tag;
};

// The camera's vertical field of view, in degrees: the game's camera poses
// are set for it.
inline constexpr float kFieldOfView = 60.0f;

struct SceneConfig {
  std::uint64_t seed = 1;
  float frameTime = kFrameTime;
  LogOptions log{};
};

// The one scene of the game: its objects, components, routines, widgets and
// sounds, and the runtime services they reach (time, random draws, log,
// preferences, input, physics).
//
// A frame runs: the physics step and its contacts, the user interface's
// turn at the input (a touch that begins on a usable button is that
// button's, and is taken out before the game sees it; a release inside runs
// the button's handlers, and so does a tap by the button's name; the
// tutorial arrows' clips advance), every component's frame step in the
// order the components were added, the routines waiting for the next frame
// (or a time now come), then those waiting for the end of the frame, then
// the sounds: what the audio sources now say goes to the audio output, and
// last the store's retry of writes its file refused. Start steps run once,
// in the same order, before the first frame.
class Scene {
 public:
  // Without a physics world the scene has the null one: its bodies keep
  // what is written to them but never move or touch.
  Scene(Store& store, std::unique_ptr<Physics> physics, SceneConfig config = {});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Objects.
  GameObject create(std::string name = {});
  // Copies name, tag, active flag, model and collider of the template; the
  // clone has no parent.
  GameObject clone(GameObject tmpl, glm::vec3 position, glm::quat rotation);
  // Clones a template at a position with no turn, names the clone and makes
  // it active: how traffic and pickups come onto the road.
  GameObject spawn(GameObject tmpl, glm::vec3 position, std::string name);
  // Destroys the object and its children at once.
  void destroy(GameObject object);
  GameObject object(ObjectId id) { return {this, id}; }
  // Room for `count` objects more than the scene has held, made ahead, so
  // that creating them later allocates nothing.
  void reserve(std::size_t count);
  // The object's parent, or none; for readers that hold the scene const.
  ObjectId parentOf(ObjectId id) const;
  bool alive(ObjectId id) const;
  std::size_t objectCount() const { return live_; }
  // How many objects the scene has room for without allocating.
  std::size_t objectRoom() const { return slots_.capacity(); }
  template <class F>
  void forEachObject(F&& f) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].live) f(GameObject{this, {i, slots_[i].generation}});
  }
  // The world pose an object had when the current frame began, for drawing
  // between frames.
  Transform previousPose(ObjectId id) const;

  // The camera the renderer draws from, its vertical field of view, and the
  // light and air it draws in.
  GameObject camera;
  float fieldOfView = kFieldOfView;
  // The window the widgets are laid out in and tapped on.
  ui::Screen screen;

  WorldLook look;

  // Components, stepped in the order added.
  void addComponent(Component& component) { components_.push_back(&component); }
  void start();
  void frame();
  bool started() const { return started_; }

  // Timed routines.
  void startRoutine(Routine routine, RoutineGroup group = {}) { routines_.start(std::move(routine), group); }
  void stopRoutines(RoutineGroup group) { routines_.stop(group); }
  NextFrame nextFrame() const { return {frameCount_}; }
  EndOfFrame endOfFrame() const { return {}; }
  WaitUntil waitSeconds(float seconds) const { return {time_ + seconds, frameCount_}; }
  std::size_t routineCount() const { return routines_.count(); }
  std::size_t routineCount(RoutineGroup group) const { return routines_.count(group); }

  // Contacts: the handler runs after the physics step, once for each body
  // that began touching self, as long as self is there; the other body may
  // have been destroyed by an earlier contact of the same step.
  void onContact(GameObject self, std::function<void(const Touched& other)> handler);

  // Widgets and sounds, owned by the scene.
  template <class W, class... Args>
  W& addWidget(std::string name, GameObject object, Args&&... args) {
    auto w = std::make_unique<W>(std::move(name), object.id(), std::forward<Args>(args)...);
    W& ref = *w;
    ref.scene_ = this;
    if constexpr (std::is_base_of_v<Canvas, W>) canvases_.push_back(&ref);
    if constexpr (std::is_base_of_v<Animator, W>) animators_.push_back(&ref);
    widgets_.push_back(std::move(w));
    return ref;
  }
  const std::vector<std::unique_ptr<Widget>>& widgets() const { return widgets_; }
  Widget* findWidget(std::string_view name) const;
  // The canvas on an object, or null.
  const Canvas* canvasOn(ObjectId object) const;
  AudioSource& addAudioSource(std::string clip, bool loop = false);
  // Where the sources are heard; none leaves them silent. Must outlive the scene's frames.
  void setAudioOutput(AudioOutput* output) { audioOutput_ = output; }

  // Objects that would be carried into the next scene; the game has one
  // scene, so this only records the wish.
  void keepAcrossScenes(GameObject object) { kept_.push_back(object.id()); }
  bool keptAcrossScenes(GameObject object) const;

  // Runtime services.
  float frameTime() const { return frameTime_; }
  void setFrameTime(float seconds) { frameTime_ = seconds; }
  double time() const { return time_; }
  std::int64_t frameCount() const { return frameCount_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  Store& store() { return store_; }
  Input& input() { return input_; }
  Physics& physics() { return *physics_; }
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Called by the physics world only: a dynamic body's new pose.
  void setPoseFromPhysics(ObjectId id, const Transform& world);

 private:
  friend class GameObject;
  struct Data {
    std::string name;
    std::string tag;
    bool active = true;
    Transform local;
    ObjectId parent;
    std::vector<ObjectId> children;
    std::optional<BodyShape> bodyShape;
    std::shared_ptr<const Model> model;
    Transform previous;
    std::int64_t previousFrame = 0;  // the frame whose start `previous` holds
  };
  // A slot keeps its object's storage when the object is destroyed, emptied,
  // for the next object to take: spawning a row allocates nothing once the
  // scene has held as many objects.
  struct Slot {
    std::uint32_t generation = 1;
    bool live = false;
    std::unique_ptr<Data> data;
  };

  Data* find(ObjectId id);
  const Data* find(ObjectId id) const;
  // A free slot's id, its storage as a new object's.
  ObjectId allocate();
  Transform worldPose(const Data& d) const;
  // The pose as the current frame began, a parent's worked out once for all
  // its children.
  const Transform& poseAtFrameStart(Data& d);
  void setWorldPose(ObjectId id, Data& d, const Transform& world);
  void notifyMoved(ObjectId id);

  Store& store_;
  std::unique_ptr<Physics> physics_;
  Log log_;
  Random random_;
  Input input_;
  float frameTime_;
  double time_ = 0;
  std::int64_t frameCount_ = 0;
  bool started_ = false;
  bool quitRequested_ = false;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<std::unique_ptr<Data>> spare_;  // for slots still to be added
  std::size_t live_ = 0;
  std::vector<Component*> components_;
  std::unordered_map<ObjectId, std::function<void(const Touched&)>> contactHandlers_;
  // The contacts of the current step, kept between frames so that a steady
  // frame allocates nothing.
  struct Touch {
    ObjectId self;
    Touched other;
  };
  std::vector<Touch> touches_;
  std::vector<Contact> contacts_;  // of the last step, kept for its storage
  std::vector<std::unique_ptr<Widget>> widgets_;
  std::vector<const Canvas*> canvases_;
  std::vector<Animator*> animators_;
  ui::TouchRouter touchRouter_;
  std::vector<std::unique_ptr<AudioSource>> audio_;
  AudioOutput* audioOutput_ = nullptr;
  std::vector<ObjectId> kept_;
  // Last, so that routines are destroyed first: none resumes into a
  // half-destroyed scene.
  Routines routines_;
};

}  // namespace hh
