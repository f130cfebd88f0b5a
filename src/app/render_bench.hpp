#pragma once

namespace CLI {
class App;
}

namespace hh {

// Registers "render" under the bench command: draws the fullest world the
// game makes (five traffic rows, each with 27 coins in arcs over its cars,
// and every kind of pickup) offscreen, and prints the median and the 99th
// percentile of the frame times.
void addRenderBench(CLI::App& bench);

}  // namespace hh
