#pragma once
#include "platform/gl/linked.hpp"

namespace hh::gl {

// Picks the share of the window's width and height the world is drawn at,
// from how long recent frames took to draw: full size while a frame has
// room in its refresh, kLeast while it has not. On a software GL a size
// between costs about what full size does (the stretch over the window is
// not free), so there are the two. Each size is judged on the kHeld frames
// drawn at it (their mean), so that one slow frame does not move it. It
// goes back to full size once the frames drawn smaller, times what full
// size cost more when it last stepped down, would leave a quarter of the
// refresh free, so that it settles instead of swinging. The same frame
// times always give the same sizes.
class RenderScaleGovernor {
 public:
  static constexpr float kLeast = 0.7f;
  static constexpr int kHeld = 30;

  // refreshMs: the time from one display refresh to the next.
  explicit RenderScaleGovernor(double refreshMs) : refreshMs_(refreshMs) {}

  // The time the last frame took to draw, at scale(); gives the scale for
  // the next frame.
  float next(double drawMs);
  float scale() const { return scale_; }

 private:
  double refreshMs_;
  float scale_ = 1.0f;
  int frames_ = 0;
  double sumMs_ = 0.0;
  double fullMs_ = 0.0;  // the mean at full size that stepped down
  double ratio_ = 0.0;   // full size's cost over the smaller one's; 0 until judged
};

}  // namespace hh::gl
