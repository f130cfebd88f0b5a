#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/coro.hpp"

namespace hh {

// What a suspended routine waits for before its next step.
struct Wait {
  enum class Kind { NextFrame, EndOfFrame, Seconds };
  Kind kind = Kind::NextFrame;
  double until = 0;  // scene time at which a Seconds wait is over
  // The frame in which the wait began: waiting for the next frame, or for
  // some seconds, never ends in that same frame.
  std::int64_t frame = 0;
};

// Routines are started many times a second (the car is set upright every
// frame it is not manoeuvring), so their coroutine frames come from free
// lists kept by size rather than from the heap. A frame too large for them
// comes from the heap.
namespace routine_frames {
void* allocate(std::size_t size);
void release(void* frame, std::size_t size) noexcept;
}  // namespace routine_frames

// A timed routine: a coroutine that steps across frames. It is created
// suspended; Routines::start runs its first step at once.
class Routine {
 public:
  struct promise_type {
    static void* operator new(std::size_t size) { return routine_frames::allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { routine_frames::release(frame, size); }
    Wait wait;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  // Destroys the suspended routine; it counts as done from then on.
  void stop() { reset(); }
  const Wait& wait() const { return handle_.promise().wait; }
  // Through a copy: libc++ 13's experimental handle resumes only when not const.
  void resume() const { Handle(handle_).resume(); }
  Handle handle() const { return handle_; }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaitables a routine suspends on; each records what it waits for.
struct NextFrame {
  std::int64_t frame;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {Wait::Kind::NextFrame, 0, frame}; }
  void await_resume() const noexcept {}
};
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {Wait::Kind::EndOfFrame, 0, 0}; }
  void await_resume() const noexcept {}
};
struct WaitUntil {
  double until;
  std::int64_t frame;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {Wait::Kind::Seconds, until, frame}; }
  void await_resume() const noexcept {}
};

class Scene;

// The clock of a routine that lasts a duration: the one rule for every such
// routine and for the forecasts of how many frames one takes. The step that
// starts the routine sees no time gone; after each frame that frame's time
// is added, and the routine steps again while the sum is under its
// duration. The step that finds it reached is the last, on the end pose:
//
//   for (RoutineClock clock(duration); clock.running(); co_await clock.nextFrame(scene_))
//     pose(clock.fraction());
//   pose(1);
class RoutineClock {
 public:
  constexpr explicit RoutineClock(float duration) : duration_(duration) {}
  constexpr bool running() const { return elapsed_ < duration_; }
  // The part of the duration gone, from 0 to under 1 while running.
  constexpr float fraction() const { return elapsed_ / duration_; }
  constexpr void advance(float frameTime) { elapsed_ += frameTime; }

  // Waits for the scene's next frame, then adds that frame's time.
  struct Step {
    NextFrame next;
    RoutineClock& clock;
    const Scene& scene;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { next.await_suspend(h); }
    void await_resume() const noexcept;
  };
  Step nextFrame(const Scene& scene);

  // The frames a routine of this duration takes at a steady frame time, the
  // one that starts it included.
  static constexpr int frames(float duration, float frameTime) {
    int n = 1;
    for (RoutineClock clock(duration); clock.running(); clock.advance(frameTime)) ++n;
    return n;
  }

 private:
  float duration_;
  float elapsed_ = 0.0f;
};

// The name of a set of routines that can be stopped together. Only a string
// constant can name one, so a running routine holds the name itself rather
// than a copy, and starting a routine in a group allocates nothing.
class RoutineGroup {
 public:
  constexpr RoutineGroup() = default;
  template <std::size_t N>
  consteval RoutineGroup(const char (&name)[N]) : name_(name, N - 1) {}
  friend constexpr bool operator==(RoutineGroup, RoutineGroup) = default;

 private:
  std::string_view name_;
};

// The routines of one scene. Destroying it destroys every suspended routine,
// so none can resume once its scene is gone.
class Routines {
 public:
  // Runs the first step now; keeps the routine if it did not finish. A
  // routine started in a named group can be stopped with its group.
  void start(Routine routine, RoutineGroup group = {});
  // Destroys every suspended routine of the group, which so never takes
  // another step. A routine may not stop its own group.
  void stop(RoutineGroup group);
  // Resumes, in frame `frame` at scene time `now`, the routines that began
  // waiting in an earlier frame for the next frame or for a time that has
  // come. Routines started during this pass wait for the next one.
  void resumeFrame(double now, std::int64_t frame);
  // Resumes the routines waiting for the end of the current frame.
  void resumeEndOfFrame();
  std::size_t count() const { return running_.size(); }
  // The routines of the group not yet finished.
  std::size_t count(RoutineGroup group) const;

 private:
  struct Running {
    Routine routine;
    RoutineGroup group;
  };
  void resumeWhere(const std::function<bool(const Wait&)>& due);
  std::vector<Running> running_;
  bool resuming_ = false;
};

}  // namespace hh
