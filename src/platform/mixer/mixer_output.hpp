#pragma once
#include "platform/mixer/linked.hpp"
#include <memory>

#include "platform/audio_output.hpp"
#include "platform/log.hpp"

namespace hh::mixer {

// Opens the sound device through SDL_mixer: one mixer channel per audio
// source, in the order the sources first show up, so that a sound played
// again restarts on its own channel while different sounds overlap. A looping
// source loops on its channel until stopped. When there is no sound device
// (a server, CI), writes one line to the log and gives an output that stays
// silent; the game goes on unchanged.
std::unique_ptr<AudioOutput> openAudioOutput(Log& log);

// The same in two steps. SDL keeps no lock over starting its parts, so its
// sound system starts on the thread that starts its video; the device, whose
// opening can take a tenth of a second, may then be opened on another thread
// while this one makes no SDL call (SDL's hints have no lock either), as the
// renderer makes its shaders. Opened once; if never, the sound system stops
// with this.
class AudioOutputOpening {
 public:
  explicit AudioOutputOpening(Log& log);
  ~AudioOutputOpening();
  AudioOutputOpening(const AudioOutputOpening&) = delete;
  AudioOutputOpening& operator=(const AudioOutputOpening&) = delete;
  std::unique_ptr<AudioOutput> open();

 private:
  Log& log_;
  bool started_ = false;
};

}  // namespace hh::mixer
