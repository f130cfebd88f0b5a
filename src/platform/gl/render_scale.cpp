#include "platform/gl/render_scale.hpp"

#include <algorithm>

namespace hh::gl {

namespace {

// A frame counts as having room below this share of the refresh.
constexpr double kRoom = 0.9;
// And steps up only if the next scale's frames would stay below this.
constexpr double kRoomToGrow = 0.75;

}  // namespace

float RenderScaleGovernor::next(double drawMs) {
  sumMs_ += drawMs;
  if (++frames_ < kHeld) return scale_;
  const double meanMs = sumMs_ / frames_;
  frames_ = 0;
  sumMs_ = 0.0;
  // Steps are counted in whole steps from full size, so that going down
  // and up again comes back to exactly 1.
  const int steps = static_cast<int>((1.0f - scale_) / kStep + 0.5f);
  const int most = static_cast<int>((1.0f - kLeast) / kStep + 0.5f);
  int to = steps;
  if (meanMs > kRoom * refreshMs_) {
    to = std::min(steps + 1, most);
  } else if (steps > 0) {
    const double grown = (1.0 - kStep * (steps - 1)) / scale_;
    if (meanMs * grown * grown < kRoomToGrow * refreshMs_) to = steps - 1;
  }
  scale_ = 1.0f - kStep * static_cast<float>(to);
  return scale_;
}

}  // namespace hh::gl
