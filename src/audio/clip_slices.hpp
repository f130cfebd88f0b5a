#pragma once
#include <cstddef>
#include <memory>

#include "audio/music.hpp"
#include "platform/audio_output.hpp"

namespace hh {

// ClipMaker's work for a build with no thread to give it (the browser's
// page): the same clips with the same samples, handed to the output in the
// same order as each is finished, but made a slice at a time by whoever
// calls. An effect is made whole in a slice of its own, a few milliseconds;
// the music, made last and the slowest by far, takes many slices.
class ClipSlices {
 public:
  explicit ClipSlices(AudioOutput& output) : output_(output) {}

  // Makes the next slice: the next effect, or at most musicSamples samples'
  // worth more of the music (see clips::MusicMaker). Nothing once done.
  void makeNext(std::size_t musicSamples);
  bool done() const;

 private:
  AudioOutput& output_;
  std::size_t next_ = 0;  // in clips::names()
  std::unique_ptr<clips::MusicMaker> music_;
};

}  // namespace hh
