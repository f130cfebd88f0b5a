#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/bench/bench_commands.hpp"
#include "app/bench/bench_run.hpp"
#include "app/bench/frame_times.hpp"
#include "app/option_values.hpp"
#include "economy/saved_keys.hpp"
#include "platform/bullet/bullet_physics.hpp"
#include "platform/data_dir.hpp"
#include "platform/frame_time.hpp"
#include "platform/gl/renderer.hpp"
#include "platform/mixer/mixer_output.hpp"
#include "platform/sdl/game_loop.hpp"
#include "platform/sdl/window.hpp"
#include "platform/services/house_ads.hpp"
#include "platform/services/queued_analytics.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "players/autopilot_hands.hpp"
#include "scene/game_scene.hpp"
#include "tutorial/tutorial.hpp"

namespace hh {

namespace {

struct RealRunOptions {
  std::uint64_t seed = 1;
  int frames = 1800;
  std::string size = "1280x720";
  std::string antiAliasing = "auto";
};

// A data folder of the bench's own, removed however the run ends.
struct ScratchDataDir {
  ScratchDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "highway-hop-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + pattern);
    path = pattern;
  }
  ~ScratchDataDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchDataDir(const ScratchDataDir&) = delete;
  ScratchDataDir& operator=(const ScratchDataDir&) = delete;
  std::filesystem::path path;
};

// The game as play runs it (its window, renderer, game loop, saves, sound
// and analytics queue), the autopilot driving a player who has done the
// tutorial, each refresh timed from the end of the autopilot's turn to the
// start of the next one: the game's frame step, its drawing and the swap.
// A counted run, one frame a refresh, so that each build plays the same
// frames; it swaps as soon as drawn and draws the world at full size.
void runRealRunBench(const RealRunOptions& o) {
  const std::optional<gl::AntiAliasing> aa = gl::antiAliasingNamed(o.antiAliasing);
  if (!aa) throw std::runtime_error("--anti-aliasing is auto, off, fxaa, msaa2 or msaa4, not \"" + o.antiAliasing + "\"");
  const glm::ivec2 size = parseSize(o.size);
  const ScratchDataDir data;
  Log log({LogOptions::Terminal::Errors});
  std::unique_ptr<SqliteStore> store = SqliteStore::open(preferencesFile(data.path), log);
  store->setInt(kIsTutorialKey, 1);
  const Settings settings;
  HouseAds ads({settings.bannerText, settings.bannerTextColor, settings.bannerBackgroundColor});
  QueuedAnalytics analytics(analyticsFile(data.path), AnalyticsUpload{}, HH_GAME_VERSION, log);
  mixer::AudioOutputOpening audioOpening(log);
  sdl::Window window({"Highway Hop bench", size, false, false});
  // Swap as soon as drawn: the bench times the game, not the display.
  window.swapAtOnce();
  const std::unique_ptr<AudioOutput> audio = audioOpening.open();
  GameScene game(*store, makeBulletPhysics(), {o.seed, kFrameTime},
                 {settings, &ads, &analytics, audio.get()});
  gl::Renderer renderer({*aa, {}, {}});
  Scene& scene = game.scene();
  scene.screen.size = window.drawableSize();
  AutopilotHands pilot(game);
  scene.start();

  FrameTimes times(o.frames);
  bool timing = false;
  Log::Taken lines;
  sdl::LoopOptions loop;
  loop.frames = o.frames;
  loop.beforeFrame = [&] {
    scene.log().take(lines);
    if (timing) times.stop();
    pilot.beforeFrame();
    times.start();
    timing = true;
  };
  sdl::runGameLoop(window, scene, renderer, loop);
  // The last frame's drawing, which ends the loop.
  if (timing) times.stop();
  if (game.tutorial().isTutorial()) throw std::runtime_error("the tutorial was still on at the end");
  const glm::ivec2 drawn = window.drawableSize();
  std::printf("bench run: %d x %d window, %s, seed %llu, %d frames of the autopilot with the tutorial done (runs %d, "
              "crashes %d, best score %d): %s; %s\n",
              drawn.x, drawn.y, gl::nameOf(renderer.antiAliasing()).c_str(), static_cast<unsigned long long>(o.seed),
              o.frames, pilot.runs(), pilot.crashes(), pilot.bestScore(), times.wall().c_str(), times.cpu().c_str());
}

}  // namespace

void addRealRunBench(CLI::App& bench) {
  auto options = std::make_shared<RealRunOptions>();
  CLI::App* run = bench.add_subcommand(
      "run", "Time each refresh of a run the autopilot plays in the game's window, the tutorial done");
  run->add_option("--seed", options->seed, "Seed of the game")->capture_default_str()->transform(seedValue());
  run->add_option("--frames", options->frames, "Frames to play, one a refresh")
      ->capture_default_str()
      ->transform(countValue(1, 1000000));
  run->add_option("--size", options->size, "Window size, WIDTHxHEIGHT")->capture_default_str();
  run->add_option("--anti-aliasing", options->antiAliasing, "Edge smoothing: auto (by driver), off, fxaa, msaa2 or msaa4")
      ->capture_default_str()
      ->check(CLI::IsMember({"auto", "off", "fxaa", "msaa2", "msaa4"}));
  run->callback([options] {
    try {
      runRealRunBench(*options);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "highway-hop bench run: %s\n", e.what());
      throw CLI::RuntimeError(1);
    }
  });
}

}  // namespace hh
