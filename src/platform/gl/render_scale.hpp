#pragma once
#include "platform/gl/linked.hpp"

namespace hh::gl {

// Picks the share of the window's width and height the world is drawn at,
// from how long recent frames took to draw: full size while a frame has
// room in its refresh, down to kLeast while it has not. A software GL's
// cost goes with the pixels shaded, about the square of the scale. It steps
// by kStep, judging each scale on the kHeld frames drawn at it (their mean),
// so that one slow frame does not move it and it does not swing between two
// scales; it steps up only when the frames at the next scale would still
// keep a quarter of the refresh free. The same frame times always give the
// same scales.
class RenderScaleGovernor {
 public:
  static constexpr float kLeast = 0.7f;
  static constexpr float kStep = 0.05f;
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
};

}  // namespace hh::gl
