#pragma once
#include "platform/sdl/linked.hpp"


namespace hh::sdl {

// Fixed game frames against real time. Each display refresh asks how many
// frames real time calls for; a stall runs at most maxFrames of them and
// drops the rest, so that it slows the game down rather than throwing it
// forward.
class FrameClock {
 public:
  FrameClock(double frameSeconds, int maxFrames) : frame_(frameSeconds), maxFrames_(maxFrames) {}

  // Real time passed since the last refresh: the number of frames to run now.
  int advance(double seconds);
  // How far real time is into the next frame, from 0 to just under 1.
  float fraction() const { return static_cast<float>(owed_ / frame_); }
  // Forgets the time owed, as after the window was hidden.
  void reset() { owed_ = 0.0; }

 private:
  double frame_;
  int maxFrames_;
  double owed_ = 0.0;
};

}  // namespace hh::sdl
