#pragma once

namespace CLI {
class App;
}

namespace hh {

// Registers "sounds": writes every clip the game makes to a 16-bit mono WAV
// file, to listen to or measure.
void addSoundsCommand(CLI::App& app);

}  // namespace hh
