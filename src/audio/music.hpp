#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "audio/synth.hpp"

namespace hh::clips {

// The background music: 16 bars at 120 beats a minute (32 s) of a chord
// progression in C major with a pad, a bass line, an arpeggio from bar 5 and
// drums, made to loop without a seam (every note's tail wraps round to the
// start). Scaled so that its loudest sample is at peak.
std::vector<float> backgroundLoop(float sampleRate, float peak);

// The same music made a piece at a time, for a caller with no thread to give
// it: the notes are written down at construction and played into the loop in
// their order, each piece going on where the last one stopped, so the loop
// taken at the end is the one backgroundLoop makes, sample for sample, however
// it was cut.
class MusicMaker {
 public:
  MusicMaker(float sampleRate, float peak);
  MusicMaker(const MusicMaker&) = delete;
  MusicMaker& operator=(const MusicMaker&) = delete;

  // Does at most `samples` samples' worth of the work left (a note's samples,
  // or the final scaling's); says whether the music is finished.
  bool make(std::size_t samples);
  bool done() const;
  // The finished music, left empty here. Only once done().
  std::vector<float> take();

 private:
  // One note: `render` adds its samples [from, to) into the loop.
  struct Note {
    std::size_t count;
    std::function<void(std::size_t from, std::size_t to)> render;
  };
  // Writes down voice(t) for t in [0, length) from start on, to be added in
  // at gain, wrapping round the loop's end.
  template <class Voice>
  void add(float start, float length, float gain, Voice voice);
  void compose();

  float rate_;
  float peak_;
  std::vector<float> samples_;
  std::vector<Note> notes_;
  // Shared by the drums, drawn from in the notes' order.
  synth::Noise noise_{5};
  std::size_t note_ = 0;     // the note being played in
  std::size_t played_ = 0;   // of its samples
  std::size_t scanned_ = 0;  // samples looked at for the loudest
  std::size_t scaled_ = 0;   // samples scaled to the peak since
  float loudest_ = 0;
};

}  // namespace hh::clips
