#include "platform/mixer/mixer_output.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/driver_allocations.hpp"
#include "platform/headless/null_audio_output.hpp"

namespace hh::mixer {

namespace {

constexpr int kDeviceChannels = 2;
constexpr int kBufferFrames = 1024;
// Enough for every source the game has, with room to spare.
constexpr int kMixerChannels = 16;

// A clip in the device's own format, with the chunk that plays it. A mono
// float sample takes as many bytes as the stereo pair of 16-bit samples it
// becomes, so a clip is turned into the device's format where it lies: the
// music, by far the longest clip, is never held twice.
struct LoadedClip {
  static_assert(sizeof(float) == kDeviceChannels * sizeof(Sint16));
  explicit LoadedClip(std::vector<float> mono) : pcm(std::move(mono)) {
    auto* bytes = reinterpret_cast<unsigned char*>(pcm.data());
    for (std::size_t i = 0; i < pcm.size(); ++i) {
      const auto s = static_cast<Sint16>(std::lround(std::clamp(pcm[i], -1.0f, 1.0f) * 32767.0f));
      const Sint16 pair[kDeviceChannels] = {s, s};
      std::memcpy(bytes + i * sizeof pair, pair, sizeof pair);
    }
    chunk.reset(Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(pcm.size() * sizeof(float))));
  }
  struct FreeChunk {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
  };
  std::vector<float> pcm;  // holds the device's samples; the chunk plays from here and never owns it
  std::unique_ptr<Mix_Chunk, FreeChunk> chunk;
};

class MixerOutput final : public AudioOutput {
 public:
  MixerOutput() { Mix_AllocateChannels(kMixerChannels); }
  ~MixerOutput() override {
    Mix_HaltChannel(-1);
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  MixerOutput(const MixerOutput&) = delete;
  MixerOutput& operator=(const MixerOutput&) = delete;

  void addClip(std::string name, std::vector<float> samples) override {
    std::lock_guard lock(arrivedMutex_);
    arrived_.emplace_back(std::move(name), std::move(samples));
  }

  void play(const std::vector<std::unique_ptr<AudioSource>>& sources) override {
    takeArrivedClips();
    for (const auto& source : sources) update(*source);
  }

  void pause() override {
    paused_ = true;
    Mix_Pause(-1);
  }
  void resume() override {
    paused_ = false;
    Mix_Resume(-1);
  }

 private:
  struct Channel {
    int number;
    int timesPlayed = 0;
    bool started = false;
    // A looping source played before its clip arrived, or while paused.
    bool waiting = false;
  };

  void takeArrivedClips() {
    std::vector<std::pair<std::string, std::vector<float>>> arrived;
    {
      std::lock_guard lock(arrivedMutex_);
      arrived.swap(arrived_);
    }
    for (auto& [name, samples] : arrived)
      clips_.insert_or_assign(name, std::make_unique<LoadedClip>(std::move(samples)));
  }

  void update(AudioSource& source) {
    auto [it, added] = channels_.try_emplace(&source, Channel{static_cast<int>(channels_.size())});
    Channel& ch = it->second;
    if (ch.number >= kMixerChannels) return;
    const bool playedAgain = source.timesPlayed() != ch.timesPlayed;
    ch.timesPlayed = source.timesPlayed();

    if (!source.isPlaying()) {
      ch.waiting = false;
      if (ch.started) Mix_HaltChannel(ch.number);
      ch.started = false;
      return;
    }
    // An effect asked for while it cannot sound is dropped; a late one
    // would make no sense. Music waits for its clip or for the player.
    if (playedAgain) ch.waiting = true;
    if (ch.waiting) {
      const auto clip = clips_.find(source.clip());
      if (!paused_ && clip != clips_.end() && clip->second->chunk) {
        Mix_PlayChannel(ch.number, clip->second->chunk.get(), source.loops() ? -1 : 0);
        ch.started = true;
        ch.waiting = false;
      } else if (!source.loops()) {
        ch.waiting = false;
        source.finished();
      }
      return;
    }
    if (ch.started && !Mix_Playing(ch.number)) {
      ch.started = false;
      source.finished();
    }
  }

  std::mutex arrivedMutex_;
  std::vector<std::pair<std::string, std::vector<float>>> arrived_;
  std::map<std::string, std::unique_ptr<LoadedClip>, std::less<>> clips_;
  std::unordered_map<const AudioSource*, Channel> channels_;
  bool paused_ = false;
};

}  // namespace

AudioOutputOpening::AudioOutputOpening(Log& log) : log_(log) {
  // The sound system's own set-up (ALSA, D-Bus) keeps what it allocates.
  const DriverAllocations notOurs;
  // SIGTERM ends the game at any moment, never as an event SDL keeps for a
  // loop that may not be running yet (see the window's own hint).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!started_) log_.info(fmt::format("No sound device ({}): the game goes on silent", SDL_GetError()));
}

AudioOutputOpening::~AudioOutputOpening() {
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioOutput> AudioOutputOpening::open() {
  if (!started_) return std::make_unique<NullAudioOutput>();
  const DriverAllocations notOurs;
  // The output stops the sound system itself from here on, or, failing to
  // open, this does.
  started_ = false;
  // No format changes allowed: SDL converts, so clips are made in one format.
  if (Mix_OpenAudioDevice(AudioOutput::kSampleRate, AUDIO_S16SYS, kDeviceChannels, kBufferFrames, nullptr, 0) != 0) {
    log_.info(fmt::format("No sound device ({}): the game goes on silent", Mix_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<NullAudioOutput>();
  }
  return std::make_unique<MixerOutput>();
}

std::unique_ptr<AudioOutput> openAudioOutput(Log& log) { return AudioOutputOpening(log).open(); }

}  // namespace hh::mixer
