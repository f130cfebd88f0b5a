/*
 * Measures how fast the game runs with no window while the autopilot drives. Each repeat builds a
 * new in-memory store, scene and pilot, plays the asked number of frames and yields one rate;
 * runSimBench() then prints the median and the best of them. Nothing is carried from one repeat to
 * the next but the options.
 */
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/autopilot.hpp"
#include "app/bench_commands.hpp"
#include "app/option_values.hpp"
#include "app/bench_run.hpp"
#include "platform/bullet/bullet_physics.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "scene/game_scene.hpp"

namespace hh {

namespace {

struct SimBenchOptions {
  std::uint64_t seed = 1;
  int frames = 10800;
  int repeats = 5;
};

// Frames a second of what `sim --autopilot` runs, building the scene included.
double framesPerSecond(const SimBenchOptions& o) {
  const auto start = std::chrono::steady_clock::now();
  Log log;
  std::unique_ptr<SqliteStore> store = SqliteStore::inMemory(log);
  GameScene game(*store, makeBulletPhysics(), {o.seed});
  Autopilot pilot(game);
  game.scene().start();
  for (int f = 0; f < o.frames; ++f) {
    pilot.beforeFrame();
    game.scene().frame();
    // The log keeps its lines until they are taken, so without this it would grow through the
    // whole run.
    game.scene().log().take();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // 10800 frames in 2 seconds give 5400; the division is in floating point because seconds is a
  // double.
  return o.frames / seconds;
}

void runSimBench(const SimBenchOptions& o) {
  std::vector<double> rates;
  // The seed is the same for every repeat, so the spread of the rates shows timing and not a
  // different road.
  for (int r = 0; r < o.repeats; ++r) rates.push_back(framesPerSecond(o));
  std::printf("bench sim: seed %llu, %d frames with the autopilot: median %.0f frames/s, best %.0f (%d runs)\n",
              static_cast<unsigned long long>(o.seed), o.frames, percentile(rates, 0.5), percentile(rates, 1.0),
              o.repeats);
}

}  // namespace

void addSimBench(CLI::App& bench) {
  auto options = std::make_shared<SimBenchOptions>();
  CLI::App* sim = bench.add_subcommand("sim", "Frames a second of the headless game with the autopilot");
  sim->add_option("--seed", options->seed, "Seed of the game")->capture_default_str()->transform(seedValue());
  sim->add_option("--frames", options->frames, "Frames a run")->capture_default_str()->transform(countValue(1, 10000000));
  sim->add_option("--repeats", options->repeats, "Runs to time")->capture_default_str()->transform(countValue(1, 100));
  sim->callback([options] { runSimBench(*options); });
}

}  // namespace hh
