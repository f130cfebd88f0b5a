#pragma once

namespace CLI {
class App;
}

namespace hh {

// Registers "play": the game in a window, with its flags. Its callback runs
// the game; a failure is reported on stderr and ends parsing with
// CLI::RuntimeError carrying the exit code.
void addPlayCommand(CLI::App& app);

}  // namespace hh
