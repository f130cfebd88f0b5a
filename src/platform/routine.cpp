#include "platform/routine.hpp"

#include <algorithm>

namespace hh {

void Routines::start(Routine routine) {
  routine.resume();
  if (!routine.done()) running_.push_back(std::move(routine));
}

void Routines::resumeWhere(bool (*due)(const Wait&, double), double now) {
  // Only the routines present when the pass begins; a resumed step may start
  // new routines, which append and so do not move the ones already listed.
  const std::size_t present = running_.size();
  for (std::size_t i = 0; i < present; ++i) {
    // Resume through a copy of the handle: the step may grow the list.
    const Routine::Handle h = running_[i].handle();
    if (h && !h.done() && due(h.promise().wait, now)) h.resume();
  }
  std::erase_if(running_, [](const Routine& r) { return r.done(); });
}

void Routines::resumeFrame(double now) {
  resumeWhere(
      [](const Wait& w, double t) {
        return w.kind == Wait::Kind::NextFrame || (w.kind == Wait::Kind::Seconds && t >= w.until);
      },
      now);
}

void Routines::resumeEndOfFrame() {
  resumeWhere([](const Wait& w, double) { return w.kind == Wait::Kind::EndOfFrame; }, 0);
}

}  // namespace hh
