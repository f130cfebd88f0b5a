#include "platform/routine.hpp"

#include <algorithm>
#include <array>
#include <new>

#include "platform/scene.hpp"

namespace hh {

namespace routine_frames {

namespace {

constexpr std::size_t kGrain = 64;
// Under AddressSanitizer every frame goes back to the heap, so that a
// routine resumed after its end is caught rather than kept alive.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kLargest = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kLargest = 0;
#else
constexpr std::size_t kLargest = 2048;
#endif
#else
constexpr std::size_t kLargest = 2048;
#endif

// Frames given back, by size class, for the next routine of that size. Each
// thread keeps its own (scenes never share routines across threads) and
// frees them when it ends.
class FreeLists {
 public:
  ~FreeLists() {
    for (Free*& head : heads_)
      while (head) ::operator delete(std::exchange(head, head->next));
  }
  // The list for frames of `size`, or null beyond the largest class.
  struct Free {
    Free* next;
  };
  Free** list(std::size_t size) {
    if (size == 0 || size > kLargest) return nullptr;
    return &heads_[(size + kGrain - 1) / kGrain - 1];
  }
  static std::size_t classSize(std::size_t size) { return (size + kGrain - 1) / kGrain * kGrain; }

  // A list that runs dry is filled with as many frames again as its class
  // has made so far, at least kFirstFill: a rare moment that runs more
  // routines of one size at once than any before (a lane change each way
  // and a jump pressed in one frame) then finds them waiting, as a vector's
  // doubling would.
  void* fill(Free** head, std::size_t size) {
    constexpr std::size_t kFirstFill = 8;
    std::size_t& made = made_[static_cast<std::size_t>(head - heads_.data())];
    const std::size_t count = std::max(kFirstFill, made);
    for (std::size_t i = 1; i < count; ++i) *head = ::new (::operator new(classSize(size))) Free{*head};
    made += count;
    return ::operator new(classSize(size));
  }

 private:
  std::array<Free*, kLargest / kGrain> heads_{};
  std::array<std::size_t, kLargest / kGrain> made_{};
};

thread_local FreeLists lists;

}  // namespace

void* allocate(std::size_t size) {
  FreeLists::Free** head = lists.list(size);
  if (!head) return ::operator new(size);
  if (*head) return std::exchange(*head, (*head)->next);
  return lists.fill(head, size);
}

void release(void* frame, std::size_t size) noexcept {
  FreeLists::Free** head = lists.list(size);
  if (!head) return ::operator delete(frame);
  *head = ::new (frame) FreeLists::Free{*head};
}

}  // namespace routine_frames

RoutineClock::Step RoutineClock::nextFrame(const Scene& scene) { return {scene.nextFrame(), *this, scene}; }

void RoutineClock::Step::await_resume() const noexcept { clock.advance(scene.frameTime()); }

void Routines::start(Routine routine, RoutineGroup group) {
  routine.resume();
  if (!routine.done()) running_.push_back({std::move(routine), group});
}

void Routines::stop(RoutineGroup group) {
  for (Running& r : running_)
    if (r.group == group) r.routine.stop();
  // During a pass the list is tidied when the pass ends, so that the pass's
  // places in it stay put.
  if (!resuming_) std::erase_if(running_, [](const Running& r) { return r.routine.done(); });
}

std::size_t Routines::count(RoutineGroup group) const {
  return static_cast<std::size_t>(
      std::count_if(running_.begin(), running_.end(), [&](const Running& r) { return r.group == group && !r.routine.done(); }));
}

void Routines::resumeWhere(const std::function<bool(const Wait&)>& due) {
  // Only the routines present when the pass begins; a resumed step may start
  // new routines, which append and so do not move the ones already listed.
  const std::size_t present = running_.size();
  resuming_ = true;
  for (std::size_t i = 0; i < present; ++i) {
    // Resume through a copy of the handle: the step may grow the list.
    Routine::Handle h = running_[i].routine.handle();
    if (h && !h.done() && due(h.promise().wait)) h.resume();
  }
  resuming_ = false;
  std::erase_if(running_, [](const Running& r) { return r.routine.done(); });
}

void Routines::resumeFrame(double now, std::int64_t frame) {
  resumeWhere([&](const Wait& w) {
    if (w.frame >= frame) return false;
    return w.kind == Wait::Kind::NextFrame || (w.kind == Wait::Kind::Seconds && now >= w.until);
  });
}

void Routines::resumeEndOfFrame() {
  resumeWhere([](const Wait& w) { return w.kind == Wait::Kind::EndOfFrame; });
}

}  // namespace hh
