#include "platform/routine.hpp"

#include <algorithm>

namespace hh {

void Routines::start(Routine routine, std::string_view group) {
  routine.resume();
  if (!routine.done()) running_.push_back({std::move(routine), std::string(group)});
}

void Routines::stop(std::string_view group) {
  for (Running& r : running_)
    if (r.group == group) r.routine.stop();
  // During a pass the list is tidied when the pass ends, so that the pass's
  // places in it stay put.
  if (!resuming_) std::erase_if(running_, [](const Running& r) { return r.routine.done(); });
}

std::size_t Routines::count(std::string_view group) const {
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
    const Routine::Handle h = running_[i].routine.handle();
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
