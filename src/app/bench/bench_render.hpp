#pragma once

namespace CLI {
class App;
}

namespace hh {

// Registers "render" under the bench command: draws the fullest world the
// game makes (five traffic rows, each with 27 coins in arcs over its cars,
// and every kind of pickup) into a window of each size, swapping as the game
// does, and prints the median, 90th and 99th percentiles of the frame times
// and the share of frames over one refresh at 60 and at 120 Hz.
void addRenderBench(CLI::App& bench);

}  // namespace hh
