/*
 * Times each frame step of one recorded run, leaving the autopilot out of the measurement. The run
 * is recorded once, then replayed several times on fresh scenes of the same seed, and each frame
 * keeps its fastest time. Those times are then summarised for frames in a run and for crowded
 * ones, and fitted against the number of coins. Frames are matched by index across replays, so the
 * figures rest on the replays playing out alike.
 */
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/bench/bench_commands.hpp"
#include "app/bench/bench_run.hpp"
#include "app/option_values.hpp"
#include "economy/score.hpp"
#include "platform/bullet/bullet_physics.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "run/game_manager.hpp"
#include "scene/game_scene.hpp"

namespace hh {

namespace {

struct StepOptions {
  std::uint64_t seed = 1;
  int frames = 10800;
  int repeats = 5;
};

struct FrameSample {
  double micros = 0.0;
  bool inRun = false;
  bool fullest = false;
  int coins = 0;
};

// One replay of the run, timing each frame step.
std::vector<FrameSample> replay(const RecordedRun& run) {
  Log log;
  std::unique_ptr<SqliteStore> store = SqliteStore::inMemory(log);
  GameScene game(*store, makeBulletPhysics(), {run.seed});
  Scene& scene = game.scene();
  GameManager& gm = game.gameManager();
  scene.start();
  std::vector<FrameSample> samples(run.frames.size());
  Log::Taken lines;
  for (std::size_t f = 0; f < run.frames.size(); ++f) {
    // Input goes in before the clock starts, and the log is emptied and the world inspected after
    // it stops, so a sample holds the frame step alone.
    replayFrame(game, run, f);
    const auto start = std::chrono::steady_clock::now();
    scene.frame();
    const auto end = std::chrono::steady_clock::now();
    scene.log().take(lines);
    samples[f] = {std::chrono::duration<double, std::micro>(end - start).count(),
                  gm.gameStarted() && !gm.collided() && !gm.gamePaused(), fullestWorld(game), coinsOnRoad(game)};
  }
  // A differing score shows that the replay left the recorded course. It is only reported on
  // stderr; the samples are still returned and used.
  if (game.score().getCurrentScore() != run.score)
    std::fprintf(stderr, "bench step: the replay ended on score %d, the recorded run on %d\n",
                 game.score().getCurrentScore(), run.score);
  return samples;
}

void printTimes(const char* what, const std::vector<double>& us) {
  if (us.empty()) return (void)std::printf("bench step: %s: no such frames\n", what);
  std::printf("bench step: %s: median %.1f us, p99 %.1f us, max %.1f us (%zu frames)\n", what, percentile(us, 0.5),
              percentile(us, 0.99), percentile(us, 1.0), us.size());
}

// The least-squares slope of frame time against coins on the road.
double perCoin(const std::vector<FrameSample>& samples) {
  // Sums for the fit, over frames in a run only. With 0, 10 and 20 coins taking 100, 105 and 110
  // us, spread is 3 * 500 - 30 * 30 = 600 and the slope (3 * 3250 - 30 * 315) / 600 = 0.5 us a
  // coin.
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const FrameSample& s : samples) {
    if (!s.inRun) continue;
    n += 1, sx += s.coins, sy += s.micros, sxx += double(s.coins) * s.coins, sxy += s.coins * s.micros;
  }
  const double spread = n * sxx - sx * sx;
  // The spread is zero when no frame was in a run or all had the same number of coins; no slope
  // exists then, and 0 is returned instead of dividing by zero.
  return spread > 0 ? (n * sxy - sx * sy) / spread : 0.0;
}

void runStepBench(const StepOptions& o) {
  const RecordedRun run = recordRun(o.seed, o.frames);
  // Each frame's fastest over the repeats: other work on the machine only
  // ever adds time.
  const double cpuStart = processCpuMs();
  // The first replay also supplies the inRun, fullest and coins values for the whole report; later
  // ones only lower the times. Every replay has one sample per recorded frame, so the indexes
  // match.
  std::vector<FrameSample> best = replay(run);
  for (int r = 1; r < o.repeats; ++r) {
    const std::vector<FrameSample> again = replay(run);
    for (std::size_t f = 0; f < best.size(); ++f) best[f].micros = std::min(best[f].micros, again[f].micros);
  }
  // Recording ended before cpuStart was read, so only the replays count: 2700 ms over 5 replays of
  // 10800 frames is 50 us a frame.
  const double cpuPerFrameUs = (processCpuMs() - cpuStart) * 1e3 / (static_cast<double>(o.frames) * o.repeats);
  std::vector<double> inRun, fullest;
  for (const FrameSample& s : best) {
    if (s.inRun) inRun.push_back(s.micros);
    if (s.inRun && s.fullest) fullest.push_back(s.micros);
  }
  std::printf("bench step: seed %llu, %d frames, fastest of %d replays with no autopilot\n",
              static_cast<unsigned long long>(o.seed), o.frames, o.repeats);
  printTimes("frames in a run", inRun);
  printTimes("fullest world (4+ rows, 30+ coins, a power on)", fullest);
  std::printf("bench step: each coin on the road adds %.3f us\n", perCoin(best));
  std::printf("bench step: CPU a frame of the replays, all threads, building the scene included: %.1f us\n",
              cpuPerFrameUs);
}

}  // namespace

void addStepBench(CLI::App& bench) {
  auto options = std::make_shared<StepOptions>();
  CLI::App* step = bench.add_subcommand("step", "Time the game's frame step over a recorded run, no autopilot");
  step->add_option("--seed", options->seed, "Seed of the recorded run")->capture_default_str()->transform(seedValue());
  step->add_option("--frames", options->frames, "Frames to record and replay")
      ->capture_default_str()
      ->transform(countValue(1, 10000000));
  step->add_option("--repeats", options->repeats, "Replays; each frame counts its fastest")
      ->capture_default_str()
      ->transform(countValue(1, 100));
  step->callback([options] { runStepBench(*options); });
}

}  // namespace hh
