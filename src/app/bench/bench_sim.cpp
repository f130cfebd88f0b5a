/*
 * Measures how fast the headless game runs as a whole, with the autopilot's own work counted in.
 * Each repeat builds a new game on an in-memory store from the same seed, runs it for the given
 * frames and yields one rate and one CPU figure. The report takes medians over the repeats, and
 * the best rate.
 */
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/bench/bench_commands.hpp"
#include "app/bench/bench_run.hpp"
#include "app/option_values.hpp"
#include "platform/bullet/bullet_physics.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "players/autopilot_hands.hpp"
#include "players/headless_frames.hpp"
#include "scene/game_scene.hpp"

namespace hh {

namespace {

struct SimBenchOptions {
  std::uint64_t seed = 1;
  int frames = 10800;
  int repeats = 5;
};

struct Rate {
  double framesPerSecond = 0.0;
  double cpuMicrosPerFrame = 0.0;
};

// Frames a second of what `sim --autopilot` runs, building the scene
// included, and the process's CPU time for each.
Rate timed(const SimBenchOptions& o) {
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = processCpuMs();
  Log log;
  std::unique_ptr<SqliteStore> store = SqliteStore::inMemory(log);
  GameScene game(*store, makeBulletPhysics(), {o.seed});
  AutopilotHands pilot(game);
  game.scene().start();
  runHeadless(game.scene(), o.frames, [&](std::int64_t) { pilot.beforeFrame(); });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Milliseconds become microseconds, then are shared among the frames: 540 ms over 10800 frames
  // is 50 us. With several threads busy this can exceed the time on the clock.
  return {o.frames / seconds, (processCpuMs() - cpuStart) * 1e3 / o.frames};
}

void runSimBench(const SimBenchOptions& o) {
  std::vector<double> rates, cpu;
  for (int r = 0; r < o.repeats; ++r) {
    const Rate made = timed(o);
    rates.push_back(made.framesPerSecond);
    cpu.push_back(made.cpuMicrosPerFrame);
  }
  // More frames a second is better, so the best rate is the highest sample, at share 1.0.
  std::printf("bench sim: seed %llu, %d frames with the autopilot: median %.0f frames/s, best %.0f (%d runs); "
              "CPU a frame, all threads: median %.1f us\n",
              static_cast<unsigned long long>(o.seed), o.frames, percentile(rates, 0.5), percentile(rates, 1.0),
              o.repeats, percentile(cpu, 0.5));
}

}  // namespace

void addSimBench(CLI::App& bench) {
  // Shared with the callback, which holds a copy of the pointer: the parser writes into these
  // fields and the callback reads them after this function has returned.
  auto options = std::make_shared<SimBenchOptions>();
  CLI::App* sim = bench.add_subcommand("sim", "Frames a second of the headless game with the autopilot");
  sim->add_option("--seed", options->seed, "Seed of the game")->capture_default_str()->transform(seedValue());
  sim->add_option("--frames", options->frames, "Frames a run")->capture_default_str()->transform(countValue(1, 10000000));
  sim->add_option("--repeats", options->repeats, "Runs to time")->capture_default_str()->transform(countValue(1, 100));
  sim->callback([options] { runSimBench(*options); });
}

}  // namespace hh
