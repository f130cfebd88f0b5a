#include "platform/routine.hpp"

#include <algorithm>

namespace hh {

void Routines::start(Routine routine) {
  routine.resume();
  if (!routine.done()) running_.push_back(std::move(routine));
}

void Routines::resumeWhere(const std::function<bool(const Wait&)>& due) {
  // Only the routines present when the pass begins; a resumed step may start
  // new routines, which append and so do not move the ones already listed.
  const std::size_t present = running_.size();
  for (std::size_t i = 0; i < present; ++i) {
    // Resume through a copy of the handle: the step may grow the list.
    const Routine::Handle h = running_[i].handle();
    if (h && !h.done() && due(h.promise().wait)) h.resume();
  }
  std::erase_if(running_, [](const Routine& r) { return r.done(); });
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
