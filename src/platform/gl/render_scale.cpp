#include "platform/gl/render_scale.hpp"

#include <algorithm>

namespace hh::gl {

namespace {

// A frame counts as having room below this share of the refresh.
constexpr double kRoom = 0.9;
// And goes back to full size only if it would stay below this.
constexpr double kRoomToGrow = 0.75;

}  // namespace

float RenderScaleGovernor::next(double drawMs) {
  sumMs_ += drawMs;
  if (++frames_ < kHeld) return scale_;
  const double meanMs = sumMs_ / frames_;
  frames_ = 0;
  sumMs_ = 0.0;
  if (scale_ == 1.0f) {
    if (meanMs > kRoom * refreshMs_) {
      scale_ = kLeast;
      fullMs_ = meanMs;
      ratio_ = 0.0;
    }
    return scale_;
  }
  if (ratio_ == 0.0) ratio_ = std::max(fullMs_ / meanMs, 1.0);
  if (meanMs * ratio_ < kRoomToGrow * refreshMs_) scale_ = 1.0f;
  return scale_;
}

}  // namespace hh::gl
