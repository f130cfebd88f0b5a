#include "audio/clips.hpp"

#include <array>
#include <cmath>

#include "audio/synth.hpp"
#include "platform/audio_output.hpp"

namespace hh::clips {

namespace {

using synth::kTau;
constexpr float kRate = static_cast<float>(AudioOutput::kSampleRate);

// Music at most 0.32 and each effect at most 0.16: the five at once peak at
// 0.96, so the mix never clips, and the effects still stand out over the
// music's much lower average level.
constexpr float kMusicPeak = 0.32f;
constexpr float kEffectPeak = 0.16f;

constexpr std::array<std::string_view, 5> kNames{kJump, kSwipe, kCrash, kChime, kMusic};

std::vector<float> silence(float seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * kRate)); }

// The last few milliseconds go to zero, so that no clip ends in a click.
void fadeOut(std::vector<float>& s) {
  const std::size_t n = std::min<std::size_t>(s.size(), static_cast<std::size_t>(0.006f * kRate));
  for (std::size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// Air rushing upwards: noise through a resonant band that sweeps up, under a
// soft rising tone.
std::vector<float> jump() {
  std::vector<float> s = silence(0.42f);
  synth::Noise noise(11);
  synth::Filter band;
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float sweep = t / 0.42f;
    const float env = synth::pluck(t, 0.09f, 0.1f);
    const float air = band.step(noise.next(), 300.0f * std::pow(10.0f, sweep), kRate, 2.5f).band;
    phase += kTau * (220.0f + 440.0f * sweep) / kRate;
    s[i] = env * (air + 0.25f * std::sin(phase));
  }
  return s;
}

// A short brush of air passing by: a band of noise that sweeps down.
std::vector<float> swipe() {
  std::vector<float> s = silence(0.22f);
  synth::Noise noise(23);
  synth::Filter band;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float cutoff = 4500.0f * std::pow(0.25f, t / 0.22f);
    s[i] = synth::pluck(t, 0.025f, 0.05f) * band.step(noise.next(), cutoff, kRate, 1.8f).band;
  }
  return s;
}

// A burst of noise that darkens as it dies, over a low thump that drops in
// pitch; a little saturation roughens the impact.
std::vector<float> crash() {
  std::vector<float> s = silence(1.0f);
  synth::Noise noise(37);
  synth::Filter low;
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float cutoff = 400.0f + 7600.0f * std::exp(-t / 0.15f);
    const float burst = synth::pluck(t, 0.002f, 0.18f) * low.step(noise.next(), cutoff, kRate).low;
    phase += kTau * (45.0f + 70.0f * std::exp(-t / 0.04f)) / kRate;
    const float thump = synth::pluck(t, 0.003f, 0.25f) * std::sin(phase);
    s[i] = std::tanh(1.5f * (0.8f * burst + thump));
  }
  return s;
}

// Two bell notes a fifth apart (E6 then B6), each with a faint inharmonic
// partial that makes it ring.
std::vector<float> chime() {
  std::vector<float> s = silence(0.6f);
  const struct {
    float start;
    int note;
  } notes[] = {{0.0f, 88}, {0.07f, 95}};
  for (const auto& n : notes) {
    const float hz = synth::noteHz(n.note);
    for (std::size_t i = static_cast<std::size_t>(n.start * kRate); i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kRate - n.start;
      const float env = synth::pluck(t, 0.002f, 0.14f);
      s[i] += env * (std::sin(kTau * hz * t) + 0.12f * std::sin(kTau * 2.76f * hz * t) * std::exp(-t / 0.05f));
    }
  }
  return s;
}

}  // namespace

std::span<const std::string_view> names() { return kNames; }

float peakLevel(std::string_view name) { return name == kMusic ? kMusicPeak : kEffectPeak; }

std::unique_ptr<MusicMaker> musicMaker() { return std::make_unique<MusicMaker>(kRate, kMusicPeak); }

std::vector<float> make(std::string_view name) {
  std::vector<float> s;
  if (name == kJump) s = jump();
  if (name == kSwipe) s = swipe();
  if (name == kCrash) s = crash();
  if (name == kChime) s = chime();
  if (name == kMusic) return backgroundLoop(kRate, kMusicPeak);
  if (s.empty()) return s;
  fadeOut(s);
  synth::normalize(s, kEffectPeak);
  return s;
}

}  // namespace hh::clips
