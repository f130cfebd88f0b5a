#include "app/bench/bench_commands.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "scene/screen_preview.hpp"
#include "app/bench/bench_run.hpp"
#include "app/bench/frame_times.hpp"
#include "app/option_values.hpp"
#include "app/output_files.hpp"
#include "platform/data_dir.hpp"
#include "platform/frame_time.hpp"
#include "platform/gl/offscreen.hpp"
#include "platform/gl/render_scale.hpp"
#include "platform/gl/renderer.hpp"
#include "platform/printable.hpp"
#include "platform/sdl/window.hpp"
#include "platform/services/house_ads.hpp"
#include "platform/bullet/bullet_physics.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "collectibles/pickup_shapes.hpp"
#include "run/camera_poses.hpp"
#include "run/road.hpp"
#include "run/speed_schedule.hpp"
#include "scene/game_scene.hpp"
#include "screens/game_menu.hpp"

namespace hh {

namespace {

struct BenchOptions {
  int frames = 600;
  std::vector<std::string> sizes{"1080x1920", "540x960"};
  std::string antiAliasing = "auto";
  // The share of each size's width and height the world is drawn at, or
  // "fit": chosen as play does, for frames of a 120 Hz display.
  std::string worldScale = "1";
  bool offscreen = false;
  std::string screenshot;
  // The screen drawn over the road: a run's HUD unless told, or none.
  std::string preview = "hud";
  // The UI's unchanging quads drawn from a kept picture, as the game does, or every quad every frame.
  std::string uiCache = "on";
  // The HUD's score rising in every frame as a run's does at its first speed.
  bool scoreRises = false;
  // The car crashes afresh every kCrashFrames: its fire goes for a frame and
  // comes back, and the crash's flash, shake, sparks and smoke play again.
  bool crash = false;
};

constexpr int kCrashFrames = 120;

constexpr float kLanes[3] = {laneX(1), laneX(2), laneX(3)};

// Clones of the game's own templates, where a crowded moment of a run puts
// them: the crowd the renderer has to keep up with.
constexpr const char* kNoScreen = "none";
constexpr const char* kFit = "fit";

int buildFullestWorld(GameScene& game) {
  Scene& scene = game.scene();
  const SceneObjects& o = game.objects();
  int made = 0;
  auto place = [&](GameObject tmpl, glm::vec3 at) {
    scene.clone(tmpl, at, glm::quat{1, 0, 0, 0}).setActive(true);
    ++made;
  };
  const GameObject pickups[] = {o.gasCan, o.diamond, o.magnet, o.rocket, o.diamond};
  for (int row = 0; row < 5; ++row) {
    const float z = kSpawnZ - 28.0f * static_cast<float>(row);
    place(o.botCar, {kLanes[0], 0.0f, z});
    place(o.botCar, {kLanes[2], 0.0f, z});
    for (float x : kLanes)
      for (const ArcPoint& p : kCoinArc) place(o.coin, {x, p.height * kRaisedHeight, z + p.along * 12.0f});
    place(pickups[row], {kLanes[1], pickups[row] == o.gasCan ? kLowFuelCanY : 0.0f, z - 14.0f});
  }
  // The car wears all it can.
  for (GameObject worn : {o.carMagnet, o.carRocket, o.frontFire}) worn.setActive(true);
  return made;
}

// Draws the frames into a window of the size, as the game does, and swaps;
// or, offscreen, into a picture of that size.
void benchSize(const BenchOptions& b, gl::AntiAliasing aa, glm::ivec2 size, bool last) {
  Log log({LogOptions::Terminal::All});
  std::unique_ptr<SqliteStore> store = SqliteStore::inMemory(log);
  // The banner play shows, on the default settings.
  const Settings settings;
  HouseAds ads({settings.bannerText, settings.bannerTextColor, settings.bannerBackgroundColor});
  GameScene game(*store, makeBulletPhysics(), {1, kFrameTime}, {settings, &ads, nullptr, nullptr});
  Scene& scene = game.scene();
  scene.start();
  placeCameraForRun(game.objects().camera);
  const int clones = buildFullestWorld(game);
  if (b.preview == kNoScreen) {
    for (const auto& w : scene.widgets()) w->enabled = false;
  } else {
    previewScreen(game, b.preview);
  }

  sdl::Window window({"Highway Hop bench", b.offscreen ? glm::ivec2{64, 64} : size, false, b.offscreen});
  // Swap as soon as drawn: the bench times the drawing, not the display.
  window.swapAtOnce();
  gl::Renderer renderer({aa, {}, {}, b.uiCache == "on"});
  std::optional<gl::RenderScaleGovernor> governor;
  if (b.worldScale == kFit) {
    governor.emplace(1000.0 / 120.0);
  } else {
    renderer.setWorldScale(std::stof(b.worldScale));
  }
  float least = renderer.worldScale();
  std::optional<gl::OffscreenTarget> picture;
  if (b.offscreen) picture.emplace(size);
  const glm::ivec2 drawn = b.offscreen ? size : window.drawableSize();
  scene.screen.size = glm::vec2{drawn};

  FrameTimes times(b.frames);
  Log::Taken lines;
  int points = 1234;
  for (int f = 0; f < b.frames; ++f) {
    // The world holds still (no run is going) but its clock runs, so that
    // coins turn and flames flicker as in play.
    scene.frame();
    if (b.scoreRises) {
      points += static_cast<int>(kFrameTime * kStartSpeed * kPointsPerSpeed);
      game.gameMenu().updateScore(points);
    }
    if (b.crash) game.objects().frontFire.setActive(f % kCrashFrames != 0);
    scene.log().take(lines);
    times.start();
    if (picture) picture->bind(); else gl::bindWindowFramebuffer();
    renderer.draw(scene, 1.0f, drawn);
    if (!picture) window.present();
    gl::finishDrawing();  // the time the picture takes, not the time to queue it
    const double ms = times.stop();
    if (governor) {
      renderer.setWorldScale(governor->next(ms));
      least = std::min(least, renderer.worldScale());
    }
  }
  std::printf("bench render: %d x %d %s, %s, world at %.2f%s, ui %s (cache %s)%s, %d frames, %d clones, %d draw calls, %ld triangles, %zu UI quads (%zu kept): %s; %s\n",
              drawn.x, drawn.y, picture ? "offscreen" : "window", gl::nameOf(renderer.antiAliasing()).c_str(),
              renderer.worldScale(), governor ? fmt::format(" (fit, least {:.2f})", least).c_str() : "", b.preview.c_str(), b.uiCache.c_str(), b.crash ? ", crashing" : "", b.frames, clones, renderer.lastDrawCalls(), renderer.lastTriangles(), renderer.lastUiQuads(), renderer.lastStillUiQuads(), times.wall().c_str(), times.cpu().c_str());
  if (last) std::printf("bench render: GL %s\n", gl::Renderer::glDescription().c_str());
  if (last && !b.screenshot.empty()) {
    gl::OffscreenTarget shot(drawn);
    renderer.draw(scene, 1.0f, drawn);
    gl::writePng(b.screenshot, shot.read());
  }
}

void runRenderBench(const BenchOptions& b) {
  const std::optional<gl::AntiAliasing> aa = gl::antiAliasingNamed(b.antiAliasing);
  if (!aa) throw std::runtime_error("--anti-aliasing is auto, off, fxaa, msaa2 or msaa4, not \"" + b.antiAliasing + "\"");
  std::vector<glm::ivec2> sizes;
  for (const std::string& s : b.sizes) sizes.push_back(parseSize(s));
  for (std::size_t i = 0; i < sizes.size(); ++i) benchSize(b, *aa, sizes[i], i + 1 == sizes.size());
}

}  // namespace

void addRenderBench(CLI::App& bench) {
  auto options = std::make_shared<BenchOptions>();
  CLI::App* render = bench.add_subcommand("render", "Time the drawing of the fullest world, in a window");
  render->add_option("--frames", options->frames, "Frames to draw at each size")
      ->capture_default_str()
      ->transform(countValue(1, 1000000));
  render->add_option("--size", options->sizes, "Picture sizes, WIDTHxHEIGHT (repeatable)")->capture_default_str();
  render->add_option("--anti-aliasing", options->antiAliasing, "Edge smoothing: auto (by driver), off, fxaa, msaa2 or msaa4")
      ->capture_default_str()
      ->check(CLI::IsMember({"auto", "off", "fxaa", "msaa2", "msaa4"}));
  render->add_option("--world-scale", options->worldScale,
                     "The share of the width and height the world is drawn at before the edge smoothing stretches it, or fit (as play chooses it, for a 120 Hz display)")
      ->capture_default_str()
      ->check(CLI::IsMember({kFit}) | CLI::Range(gl::RenderScaleGovernor::kLeast, 1.0f));
  render->add_flag("--offscreen", options->offscreen, "Draw into a picture of our own instead of a window");
  render->add_flag("--crash", options->crash,
                   "Crash afresh every " + std::to_string(kCrashFrames) + " frames: the crash's effects play all through");
  render->add_option("--screenshot", options->screenshot, "Write a frame of the last size to this PNG file");
  std::vector<std::string> screens = previewScreens();
  screens.push_back(kNoScreen);
  render->add_option("--ui-preview", options->preview, "The screen drawn with sample widgets over the world, or none")
      ->capture_default_str()
      ->check(CLI::IsMember(screens));
  render->add_flag("--score-rises", options->scoreRises, "The HUD's score rises in every frame, as in a run");
  render->add_option("--ui-cache", options->uiCache,
                     "Draw the UI's unchanging quads once into a kept picture (on), or every quad every frame (off)")
      ->capture_default_str()
      ->check(CLI::IsMember({"on", "off"}));
  render->callback([options] {
    try {
      if (!options->screenshot.empty()) checkOutputFiles({{"--screenshot", options->screenshot}}, {defaultDataDir()}, {});
    } catch (const std::invalid_argument& e) {
      std::cerr << "highway-hop bench render: " << printable(e.what()) << "\n";
      throw CLI::RuntimeError(2);
    }
    try {
      runRenderBench(*options);
    } catch (const std::exception& e) {
      std::cerr << "highway-hop bench render: " << e.what() << "\n";
      throw CLI::RuntimeError(1);
    }
  });
}

}  // namespace hh
