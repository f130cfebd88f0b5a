/*
 * Adds the soak subcommand, which lets the autopilot play for a given number of simulated minutes.
 * The parsed options become a SoakRun and a frame count, and the autopilot acts before each frame.
 * The run's result leaves through CLI::RuntimeError as the exit status, 0 included.
 */
#include "app/soak.hpp"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/option_values.hpp"
#include "platform/printable.hpp"
#include "players/autopilot_hands.hpp"
#include "players/soak_run.hpp"

namespace hh {

namespace {

constexpr int kFramesPerMinute = 60 * 60;

struct SoakOptions {
  double minutes = 1;
  std::uint64_t seed = 1;
  std::string dataDir;
};

int runSoak(const SoakOptions& o) {
  try {
    SoakRun soak("soak", o.seed, o.dataDir);
    AutopilotHands autopilot(soak.game());
    // The product is cut to whole frames: 0.5 minutes give 1800. It is 64 bits wide because a
    // million minutes are 3.6 billion frames, too many for int.
    const auto frames = static_cast<std::int64_t>(o.minutes * kFramesPerMinute);
    return soak.run(
        frames, [&] { autopilot.beforeFrame(); },
        [&] { return fmt::format("the autopilot drove {} runs, {} crashes", autopilot.runs(), autopilot.crashes()); });
  } catch (const std::runtime_error& e) {
    std::cerr << "highway-hop soak: " << printable(e.what()) << "\n";
    return 1;
  }
}

}  // namespace

void addSoakCommand(CLI::App& app) {
  // Shared with the callback, since parsing fills the options and runs the callback after this
  // function has returned.
  auto options = std::make_shared<SoakOptions>();
  CLI::App* soak = app.add_subcommand("soak", "Let the autopilot play while every invariant is checked each frame");
  soak->add_option("--minutes", options->minutes, "Simulated minutes to play")
      ->required()
      ->check(amountValue(0, 1e6));
  soak->add_option("--seed", options->seed, "Seed of the game's random draws")->required()->transform(seedValue());
  soak->add_option("--data-dir", options->dataDir, "Folder of the saved game (default: a fresh one, removed after)");
  soak->callback([options] { throw CLI::RuntimeError(runSoak(*options)); });
}

}  // namespace hh
