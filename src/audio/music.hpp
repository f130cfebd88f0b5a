#pragma once
#include <vector>

namespace hh::clips {

// The background music: 16 bars at 120 beats a minute (32 s) of a chord
// progression in C major with a pad, a bass line, an arpeggio from bar 5 and
// drums, made to loop without a seam (every note's tail wraps round to the
// start). Scaled so that its loudest sample is at peak.
std::vector<float> backgroundLoop(float sampleRate, float peak);

}  // namespace hh::clips
