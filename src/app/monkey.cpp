/*
 * Registers the monkey command and runs it. SoakRun owns the game and drives the frames, calling
 * back before each one so that MonkeyPlayer can act, and a second callback words the summary from
 * the player's tallies. The outcome leaves as an exit code thrown through the parser.
 */
#include "app/monkey.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/option_values.hpp"
#include "economy/saved_keys.hpp"
#include "platform/printable.hpp"
#include "players/monkey_player.hpp"
#include "players/soak_run.hpp"

namespace hh {

namespace {

// A fresh save starts this rich, so that taps in the shop buy levels, up to
// the top of some of them.
constexpr int kRichSave = 300000;

struct MonkeyOptions {
  std::int64_t frames = 0;
  std::uint64_t seed = 1;
  std::string dataDir;
};

int runMonkey(const MonkeyOptions& o) {
  try {
    // The player below holds a reference to this run's game, so the run is declared first and
    // destroyed last.
    SoakRun run("monkey", o.seed, o.dataDir, {{std::string(kTotalCoinKey), kRichSave}});
    MonkeyPlayer monkey(run.game(), o.seed);
    return run.run(
        o.frames, [&] { monkey.beforeFrame(); },
        [&] {
          std::vector<std::string> idle;
          // A button counts as idle when none of its taps acted, even if it was tapped; with 3
          // idle out of 40 the summary says "on 37 of 40 buttons" and names the 3.
          for (std::size_t b = 0; b < monkey.buttons().size(); ++b)
            if (monkey.tapsActed(b) == 0) idle.push_back(monkey.buttons()[b]);
          return fmt::format("{} random actions, {} taps of which {} acted, on {} of {} buttons (never acted: {})",
                             monkey.actions(), monkey.taps(), monkey.tapsActed(),
                             monkey.buttons().size() - idle.size(), monkey.buttons().size(),
                             idle.empty() ? "none" : fmt::format("{}", fmt::join(idle, ", ")));
        });
  } catch (const std::runtime_error& e) {
    std::cerr << "highway-hop monkey: " << printable(e.what()) << "\n";
    return 1;
  }
}

}  // namespace

void addMonkeyCommand(CLI::App& app) {
  auto options = std::make_shared<MonkeyOptions>();
  CLI::App* monkey = app.add_subcommand("monkey", "Press anything at random while every invariant is checked each frame");
  monkey->add_option("--frames", options->frames, "Frames to run")->required()->transform(countValue(0, 1000000000000));
  monkey->add_option("--seed", options->seed, "Seed of the random presses and of the game")->required()->transform(seedValue());
  monkey->add_option("--data-dir", options->dataDir, "Folder of the saved game (default: a fresh one, removed after)");
  // Thrown on success as well: RuntimeError carries the code, 0 included, out of the parse to
  // runCommandLine(), which returns it.
  monkey->callback([options] { throw CLI::RuntimeError(runMonkey(*options)); });
}

}  // namespace hh
