#pragma once

namespace CLI {
class App;
}

namespace hh {

// Registers `monkey`: seeded random touches, keys, button clicks and direct
// calls, nonsense included, while every invariant of the running game is
// checked after each frame.
void addMonkeyCommand(CLI::App& app);

}  // namespace hh
