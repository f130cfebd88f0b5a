#pragma once

namespace CLI {
class App;
}

namespace hh {

// The benchmarks under "bench", each printing one line a figure (besides
// "render", see render_bench.hpp):
// step: the game's frame step alone over a recorded run, and at its fullest;
// alloc: heap allocations in every frame of an autopilot run, with their call
// sites;
// sim: frames a second of the headless game with the autopilot driving;
// start: from process start to the first frame on screen, first and second
// launch.
void addStepBench(CLI::App& bench);
void addAllocBench(CLI::App& bench);
void addSimBench(CLI::App& bench);
void addStartBench(CLI::App& bench);

}  // namespace hh
