#include "audio/music.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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

// A soft organ-like tone: the note with a little of its octave, two voices
// slightly apart in pitch for width.
float padTone(float hz, float t) {
  return std::sin(kTau * hz * t) + 0.5f * std::sin(kTau * hz * 1.003f * t) + 0.2f * std::sin(kTau * 2 * hz * t);
}

float kick(float t) {
  const float phase = kTau * (50.0f * t + 90.0f * 0.03f * (1.0f - std::exp(-t / 0.03f)));
  return std::exp(-t / 0.12f) * std::sin(phase);
}

}  // namespace

std::vector<float> backgroundLoop(float sampleRate, float peak) {
  MusicMaker maker(sampleRate, peak);
  maker.make(std::numeric_limits<std::size_t>::max());
  return maker.take();
}

MusicMaker::MusicMaker(float sampleRate, float peak)
    : rate_(sampleRate), peak_(peak), samples_(static_cast<std::size_t>(kBars.size() * kBar * sampleRate)) {
  compose();
}

template <class Voice>
void MusicMaker::add(float start, float length, float gain, Voice voice) {
  const auto first = static_cast<std::size_t>(start * rate_);
  const auto count = static_cast<std::size_t>(length * rate_);
  notes_.push_back({count, [this, first, gain, voice](std::size_t from, std::size_t to) mutable {
                      for (std::size_t i = from; i < to; ++i)
                        samples_[(first + i) % samples_.size()] += gain * voice(static_cast<float>(i) / rate_);
                    }});
}

void MusicMaker::compose() {
  const float sampleRate = rate_;
  synth::Noise* noise = &noise_;
  for (std::size_t bar = 0; bar < kBars.size(); ++bar) {
    const float at = static_cast<float>(bar) * kBar;
    // Pad: each chord swells in and overlaps the next one as it fades.
    for (int note : kBars[bar]) {
      const float hz = synth::noteHz(note);
      add(at, kBar + 0.5f, 0.09f, [hz](float t) {
        const float env = std::min(1.0f, t / 0.25f) * (t > kBar ? std::max(0.0f, 1.0f - (t - kBar) / 0.5f) : 1.0f);
        return env * padTone(hz, t);
      });
    }
    // Bass: a plucked root on a steady eighth-note figure, up a fifth once a bar.
    const float root = synth::noteHz(kRoots[bar]);
    constexpr std::array<float, 6> kBassEighths{0, 1, 3, 4, 6, 7};
    for (float e : kBassEighths) {
      const float hz = e == 6 ? root * 1.5f : root;
      add(at + e * kBeat / 2, 0.3f, 0.32f, [hz](float t) {
        return synth::pluck(t, 0.005f, 0.12f) * std::tanh(1.5f * std::sin(kTau * hz * t));
      });
    }
    // Arpeggio from bar 5: the chord an octave up in sixteenths, up and down.
    if (bar >= 4) {
      constexpr std::array<int, 8> kOrder{0, 1, 2, 1, 0, 1, 2, 1};
      for (int step = 0; step < 16; ++step) {
        const int note = kBars[bar][kOrder[step % 8]] + 12 + (step >= 8 && kOrder[step % 8] == 2 ? 12 : 0);
        const float hz = synth::noteHz(note);
        add(at + static_cast<float>(step) * kBeat / 4, 0.3f, 0.05f,
            [hz](float t) { return synth::pluck(t, 0.004f, 0.08f) * std::sin(kTau * hz * t); });
      }
    }
    // Drums: kick on 1 and 3 (and a push before the next bar every fourth
    // bar), snare on 2 and 4, closed hats on the eighths.
    for (float beat : {0.0f, 2.0f}) add(at + beat * kBeat, 0.35f, 0.5f, kick);
    if (bar % 4 == 3) add(at + 3.5f * kBeat, 0.35f, 0.35f, kick);
    for (float beat : {1.0f, 3.0f}) {
      add(at + beat * kBeat, 0.25f, 0.22f, [band = synth::Filter{}, noise, sampleRate](float t) mutable {
        const float body = 0.5f * std::sin(kTau * 185.0f * t) * std::exp(-t / 0.04f);
        return std::exp(-t / 0.06f) * band.step(noise->next(), 2500.0f, sampleRate, 0.8f).band + body;
      });
    }
    for (int e = 0; e < 8; ++e) {
      const float gain = e % 2 ? 0.07f : 0.045f;
      add(at + static_cast<float>(e) * kBeat / 2, 0.08f, gain,
          [high = synth::Filter{}, noise, sampleRate](float t) mutable {
            return std::exp(-t / 0.015f) * high.step(noise->next(), 7000.0f, sampleRate).high;
          });
    }
  }
}

bool MusicMaker::make(std::size_t samples) {
  while (samples > 0 && !done()) {
    std::size_t piece = 0;
    if (note_ < notes_.size()) {
      Note& note = notes_[note_];
      piece = std::min(samples, note.count - played_);
      note.render(played_, played_ + piece);
      played_ += piece;
      if (played_ == note.count) {
        note.render = nullptr;
        ++note_;
        played_ = 0;
      }
    } else if (scanned_ < samples_.size()) {
      piece = std::min(samples, samples_.size() - scanned_);
      for (std::size_t i = scanned_; i < scanned_ + piece; ++i) loudest_ = std::max(loudest_, std::abs(samples_[i]));
      scanned_ += piece;
      // A silent loop stays as it is, as synth::normalize leaves it.
      if (scanned_ == samples_.size() && loudest_ <= 0) scaled_ = samples_.size();
    } else {
      piece = std::min(samples, samples_.size() - scaled_);
      for (std::size_t i = scaled_; i < scaled_ + piece; ++i) samples_[i] *= peak_ / loudest_;
      scaled_ += piece;
    }
    samples -= piece;
  }
  return done();
}

bool MusicMaker::done() const { return scaled_ == samples_.size() && scanned_ == samples_.size(); }

std::vector<float> MusicMaker::take() { return std::move(samples_); }

}  // namespace hh::clips
