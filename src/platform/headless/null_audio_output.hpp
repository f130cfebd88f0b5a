#pragma once
#include "platform/audio_output.hpp"

namespace hh {

// No sound device: every sound is silent, and the sources keep the state the
// game gave them.
class NullAudioOutput final : public AudioOutput {
 public:
  void addClip(std::string, std::vector<float>) override {}
  void play(const std::vector<std::unique_ptr<AudioSource>>&) override {}
  void pause() override {}
  void resume() override {}
};

}  // namespace hh
