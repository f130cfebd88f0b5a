#include "app/monkey.hpp"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/monkey_player.hpp"
#include "app/option_values.hpp"
#include "app/soak_run.hpp"

namespace hh {

namespace {

struct MonkeyOptions {
  std::int64_t frames = 0;
  std::uint64_t seed = 1;
  std::string dataDir;
};

int runMonkey(const MonkeyOptions& o) {
  try {
    SoakRun run("monkey", o.seed, o.dataDir);
    MonkeyPlayer monkey(run.game(), o.seed);
    return run.run(
        o.frames, [&] { monkey.beforeFrame(); },
        [&] { return fmt::format("{} random actions on {} buttons", monkey.actions(), monkey.buttons().size()); });
  } catch (const std::runtime_error& e) {
    std::cerr << "highway-hop monkey: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

void addMonkeyCommand(CLI::App& app) {
  auto options = std::make_shared<MonkeyOptions>();
  CLI::App* monkey = app.add_subcommand("monkey", "Press anything at random while every invariant is checked each frame");
  monkey->add_option("--frames", options->frames, "Frames to run")->required()->check(amountValue(0, 1e12));
  monkey->add_option("--seed", options->seed, "Seed of the random presses and of the game")->required()->check(seedValue());
  monkey->add_option("--data-dir", options->dataDir, "Folder of the saved game (default: a fresh one, removed after)");
  monkey->callback([options] { throw CLI::RuntimeError(runMonkey(*options)); });
}

}  // namespace hh
