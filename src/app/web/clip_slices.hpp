#pragma once
#include <cstddef>

#include "platform/audio_output.hpp"

namespace hh {

// The web build's ClipMaker: with one thread, the clips are made one a
// refresh, after the first frame is on the screen, in the same order; the
// music, made last, starts the moment it arrives.
class ClipSlices {
 public:
  explicit ClipSlices(AudioOutput& output) : output_(output) {}

  // Makes the next clip, if any is left.
  void makeNext();
  bool done() const;
  std::size_t count() const;

 private:
  AudioOutput& output_;
  std::size_t next_ = 0;
};

}  // namespace hh
