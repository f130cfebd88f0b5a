#pragma once

namespace CLI {
class App;
}

namespace hh {

// Registers `soak`: the autopilot plays a number of simulated minutes while
// every invariant of the running game is checked after each frame.
void addSoakCommand(CLI::App& app);

}  // namespace hh
