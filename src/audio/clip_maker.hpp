#pragma once
#include "platform/audio_output.hpp"
#include "platform/threads.hpp"

namespace hh {

// Makes every clip on a thread of its own and hands each to the output as
// soon as it is made, so that the first frame never waits for sound; the
// music, made last, starts the moment it arrives. Destroying the maker stops
// it between clips and waits for it.
class ClipMaker {
 public:
  explicit ClipMaker(AudioOutput& output);

 private:
  jthread worker_;
};

}  // namespace hh
