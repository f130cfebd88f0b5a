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

}  // namespace hh::mixer
