#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// Small building blocks for the game's own sounds: oscillators, noise, a
// filter and envelopes, all on mono float samples.
namespace hh::synth {

inline constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// The frequency of a MIDI note number (69 is the A at 440 Hz).
inline float noteHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// White noise in [-1, 1], the same on every machine for the same seed.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// A state-variable filter whose cutoff may move with every sample.
class Filter {
 public:
  struct Out {
    float low, band, high;
  };
  Out step(float in, float cutoffHz, float sampleRate, float resonance = 0.7f) {
    const float f = 2.0f * std::sin(std::numbers::pi_v<float> * std::min(cutoffHz, sampleRate / 6.0f) / sampleRate);
    const float q = 1.0f / resonance;
    low_ += f * band_;
    const float high = in - low_ - q * band_;
    band_ += f * high;
    return {low_, band_, high};
  }

 private:
  float low_ = 0, band_ = 0;
};

// Rises linearly over attack seconds, then falls exponentially with the
// given time constant.
inline float pluck(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Scales samples so that the loudest one is at peak.
inline void normalize(std::vector<float>& samples, float peak) {
  float most = 0;
  for (float s : samples) most = std::max(most, std::abs(s));
  if (most <= 0) return;
  for (float& s : samples) s *= peak / most;
}

}  // namespace hh::synth
