#pragma once

namespace CLI {
class App;
}

namespace hh {

class GameScene;

// Registers "play": the game in a window, with its flags. Its callback runs
// the game; a failure is reported on stderr and ends parsing with
// CLI::RuntimeError carrying the exit code.
void addPlayCommand(CLI::App& app);

// The window lost focus or was minimised: a run going on is halted, as the
// pause button would.
void onFocusLost(GameScene& game);

}  // namespace hh
