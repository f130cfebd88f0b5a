#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.hpp"

namespace hh {

// Where the scene's audio sources are heard. Clips arrive by name as mono
// samples in [-1, 1] at kSampleRate; a source whose clip has not arrived yet
// is silent, except that a looping one starts as soon as its clip is there.
class AudioOutput {
 public:
  static constexpr int kSampleRate = 44100;

  virtual ~AudioOutput() = default;
  // Any thread: the clip becomes playable from the next play().
  virtual void addClip(std::string name, std::vector<float> samples) = 0;
  // Frame thread, once per frame: starts each source played since the last
  // call from its beginning on a channel of its own, stops each one stopped,
  // and tells the sources whose clips have ended.
  virtual void play(const std::vector<std::unique_ptr<AudioSource>>& sources) = 0;
  // Holds every sound where it is while the player is away; resume goes on
  // from there.
  virtual void pause() = 0;
  virtual void resume() = 0;
};

}  // namespace hh
