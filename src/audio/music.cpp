#include "audio/music.hpp"

#include <array>
#include <cmath>

#include "audio/synth.hpp"

namespace hh::clips {

namespace {

using synth::kTau;

constexpr float kBeat = 0.5f;  // 120 beats a minute
constexpr float kBar = 4 * kBeat;

// A triad as MIDI notes around middle C, voiced close so that the pad moves
// little from chord to chord.
using Chord = std::array<int, 3>;
constexpr Chord C{60, 64, 67}, G{59, 62, 67}, Am{60, 64, 69}, F{60, 65, 69}, Em{59, 64, 67};
// I-V-vi-IV twice, then a turn through vi-IV-I-V and back to V for the loop.
constexpr std::array<Chord, 16> kBars{C, G, Am, F, C, G, Am, F, Am, F, C, G, F, G, Em, G};
// The bass plays each chord's root; G's and Em's are below their triads.
constexpr std::array<int, 16> kRoots{36, 43, 45, 41, 36, 43, 45, 41, 45, 41, 36, 43, 41, 43, 40, 43};

class Loop {
 public:
  Loop(float rate) : rate_(rate), samples_(static_cast<std::size_t>(kBars.size() * kBar * rate)) {}

  // Adds voice(t) for t in [0, length) from start on, wrapping round the end.
  template <class Voice>
  void add(float start, float length, float gain, Voice voice) {
    const auto first = static_cast<std::size_t>(start * rate_);
    const auto count = static_cast<std::size_t>(length * rate_);
    for (std::size_t i = 0; i < count; ++i)
      samples_[(first + i) % samples_.size()] += gain * voice(static_cast<float>(i) / rate_);
  }

  std::vector<float> take() { return std::move(samples_); }

 private:
  float rate_;
  std::vector<float> samples_;
};

// A soft organ-like tone: the note with a little of its octave, two voices
// slightly apart in pitch for width.
float padTone(float hz, float t) {
  return std::sin(kTau * hz * t) + 0.5f * std::sin(kTau * hz * 1.003f * t) + 0.2f * std::sin(kTau * 2 * hz * t);
}

}  // namespace

std::vector<float> backgroundLoop(float sampleRate, float peak) {
  Loop loop(sampleRate);
  synth::Noise noise(5);
  for (std::size_t bar = 0; bar < kBars.size(); ++bar) {
    const float at = static_cast<float>(bar) * kBar;
    // Pad: each chord swells in and overlaps the next one as it fades.
    for (int note : kBars[bar]) {
      const float hz = synth::noteHz(note);
      loop.add(at, kBar + 0.5f, 0.09f, [hz](float t) {
        const float env = std::min(1.0f, t / 0.25f) * (t > kBar ? std::max(0.0f, 1.0f - (t - kBar) / 0.5f) : 1.0f);
        return env * padTone(hz, t);
      });
    }
    // Bass: a plucked root on a steady eighth-note figure, up a fifth once a bar.
    const float root = synth::noteHz(kRoots[bar]);
    constexpr std::array<float, 6> kBassEighths{0, 1, 3, 4, 6, 7};
    for (float e : kBassEighths) {
      const float hz = e == 6 ? root * 1.5f : root;
      loop.add(at + e * kBeat / 2, 0.3f, 0.32f, [hz](float t) {
        return synth::pluck(t, 0.005f, 0.12f) * std::tanh(1.5f * std::sin(kTau * hz * t));
      });
    }
    // Arpeggio from bar 5: the chord an octave up in sixteenths, up and down.
    if (bar >= 4) {
      constexpr std::array<int, 8> kOrder{0, 1, 2, 1, 0, 1, 2, 1};
      for (int step = 0; step < 16; ++step) {
        const int note = kBars[bar][kOrder[step % 8]] + 12 + (step >= 8 && kOrder[step % 8] == 2 ? 12 : 0);
        const float hz = synth::noteHz(note);
        loop.add(at + static_cast<float>(step) * kBeat / 4, 0.3f, 0.05f,
                 [hz](float t) { return synth::pluck(t, 0.004f, 0.08f) * std::sin(kTau * hz * t); });
      }
    }
    // Drums: kick on 1 and 3 (and a push before the next bar every fourth
    // bar), snare on 2 and 4, closed hats on the eighths.
    for (float beat : {0.0f, 2.0f}) {
      loop.add(at + beat * kBeat, 0.35f, 0.5f, [](float t) {
        const float phase = kTau * (50.0f * t + 90.0f * 0.03f * (1.0f - std::exp(-t / 0.03f)));
        return std::exp(-t / 0.12f) * std::sin(phase);
      });
    }
    if (bar % 4 == 3)
      loop.add(at + 3.5f * kBeat, 0.35f, 0.35f, [](float t) {
        const float phase = kTau * (50.0f * t + 90.0f * 0.03f * (1.0f - std::exp(-t / 0.03f)));
        return std::exp(-t / 0.12f) * std::sin(phase);
      });
    for (float beat : {1.0f, 3.0f}) {
      synth::Filter band;
      loop.add(at + beat * kBeat, 0.25f, 0.22f, [&](float t) {
        const float body = 0.5f * std::sin(kTau * 185.0f * t) * std::exp(-t / 0.04f);
        return std::exp(-t / 0.06f) * band.step(noise.next(), 2500.0f, sampleRate, 0.8f).band + body;
      });
    }
    for (int e = 0; e < 8; ++e) {
      synth::Filter high;
      const float gain = e % 2 ? 0.07f : 0.045f;
      loop.add(at + static_cast<float>(e) * kBeat / 2, 0.08f, gain, [&](float t) {
        return std::exp(-t / 0.015f) * high.step(noise.next(), 7000.0f, sampleRate).high;
      });
    }
  }
  std::vector<float> samples = loop.take();
  synth::normalize(samples, peak);
  return samples;
}

}  // namespace hh::clips
