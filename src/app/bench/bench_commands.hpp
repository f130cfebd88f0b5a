#pragma once

namespace CLI {
class App;
}

namespace hh {

// The benchmarks under "bench", each printing one line a figure:
// step: the game's frame step alone over a recorded run, and at its fullest;
// alloc: heap allocations in every frame of an autopilot run, with their call
// sites;
// sim: frames a second of the headless game with the autopilot driving;
// start: from process start to the first frame on screen, first and second
// launch;
// run: each refresh of a run the autopilot plays in the game's own window,
// the tutorial done;
// render: the fullest world the game makes (five traffic rows, each with 27
// coins in arcs over its cars, and every kind of pickup) drawn into a window
// of each size, swapping as the game does: the median, 90th and 99th
// percentiles of the frame times and the share of frames over one refresh at
// 60 and at 120 Hz.
void addStepBench(CLI::App& bench);
void addAllocBench(CLI::App& bench);
void addSimBench(CLI::App& bench);
void addStartBench(CLI::App& bench);
void addRenderBench(CLI::App& bench);
void addRealRunBench(CLI::App& bench);

}  // namespace hh
