/*
 * Counts the whole fixed frames in the real time owed and keeps the rest for the next call.
 */
#include "platform/sdl/frame_clock.hpp"

#include <cmath>

namespace hh::sdl {

int FrameClock::advance(double seconds) {
  if (seconds > 0.0) owed_ += seconds;
  const double due = std::floor(owed_ / frame_);
  // Takes off every due frame, even those the cap below drops.
  owed_ -= due * frame_;
  if (owed_ >= frame_ || owed_ < 0.0) owed_ = 0.0;  // rounding at the edge
  return due > maxFrames_ ? maxFrames_ : static_cast<int>(due);
}

}  // namespace hh::sdl
