/*
 * Times how fast the renderer draws a crowded stretch of road. The bench command fills a game
 * scene with clones and can lay a preview screen over it. For each frame it then steps the scene,
 * draws it into an offscreen target and records how long the drawing took. Statistics are printed
 * after the last frame, and the picture left in the target can be saved as a PNG. The saved game
 * is not touched, as the store lives in memory.
 */
#include "app/render_bench.hpp"

#include <epoxy/gl.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ui_preview.hpp"
#include "platform/gl/offscreen.hpp"
#include "platform/gl/renderer.hpp"
#include "platform/sdl/window.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "scene/game_scene.hpp"

namespace hh {

namespace {

struct BenchOptions {
  int frames = 600;
  int width = 1080;
  int height = 1920;
  int samples = 4;  // as the game's window asks for
  std::string screenshot;
  std::string preview;
};

// The x of the three lanes. Cars take the two outer ones, pickups the middle one, and coins all
// three.
constexpr float kLanes[3] = {-4.5f, 0.0f, 4.5f};
// Height of an arc's top. The arc table holds fractions of it, so a coin at 0.5 hangs at 3.5.
constexpr float kRaised = 7.0f;

// Clones of the game's own templates, where a crowded moment of a run puts
// them: the crowd the renderer has to keep up with.
int buildFullestWorld(GameScene& game) {
  // Returns the number of clones: 5 rows of 2 cars, 27 coins and 1 pickup make 150. Whatever the
  // car wears is switched on, not cloned, and so is not counted.
  Scene& scene = game.scene();
  const SceneObjects& o = game.objects();
  int made = 0;
  auto place = [&](GameObject tmpl, glm::vec3 at) {
    scene.clone(tmpl, at, glm::quat{1, 0, 0, 0}).setActive(true);
    ++made;
  };
  // One pickup for each row, picked by row number, so this list must grow with the row count
  // below.
  const GameObject pickups[] = {o.gasCan, o.diamond, o.magnet, o.rocket, o.diamond};
  // Each pair is height, as a fraction of kRaised, and offset along z, in units of 12. The coins
  // rise from the ground 12 before the car, peak above it and land 12 behind.
  const float arc[9][2] = {{0.0f, -1.0f}, {0.5f, -0.75f}, {0.7f, -0.5f}, {0.9f, -0.25f}, {1.0f, 0.0f},
                           {0.9f, 0.25f}, {0.7f, 0.5f},   {0.5f, 0.75f}, {0.0f, 1.0f}};
  for (int row = 0; row < 5; ++row) {
    // Rows stand 28 apart, at z 150, 122, 94, 66 and 38; each pickup sits 14 off its row, halfway
    // to the next.
    const float z = 150.0f - 28.0f * static_cast<float>(row);
    place(o.botCar, {kLanes[0], 0.0f, z});
    place(o.botCar, {kLanes[2], 0.0f, z});
    for (float x : kLanes)
      for (const auto& p : arc) place(o.coin, {x, p[0] * kRaised, z + p[1] * 12.0f});
    place(pickups[row], {kLanes[1], pickups[row] == o.gasCan ? 1.0f : 0.0f, z - 14.0f});
  }
  // The car wears all it can.
  for (GameObject worn : {o.carMagnet, o.carRocket, o.frontFire}) worn.setActive(true);
  return made;
}

// Takes the times by value, so sorting leaves the caller's list in order. The rank is rounded to
// the nearest index: with 600 times the median is index 300 and p99 index 593. There must be at
// least one time, which the lower bound of --frames ensures.
double percentile(std::vector<double> ms, double p) {
  std::sort(ms.begin(), ms.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(ms.size() - 1) + 0.5);
  return ms[at];
}

void runRenderBench(const BenchOptions& b) {
  Log log(true);
  std::unique_ptr<SqliteStore> store = SqliteStore::inMemory(log);
  GameScene game(*store, {1, 1.0f / 60.0f, false});
  Scene& scene = game.scene();
  scene.start();
  game.placeCameraForRun();
  const int clones = buildFullestWorld(game);
  if (!b.preview.empty()) previewScreen(game, b.preview);

  // GL calls need a current context, so the window comes before the renderer and the target. Its
  // 64 x 64 size does not affect the result, as the drawing goes to the target.
  sdl::Window window({"Highway Hop bench", {64, 64}, false, true});
  gl::Renderer renderer;
  gl::OffscreenTarget target({b.width, b.height}, b.samples);
  scene.screen.size = glm::vec2{target.size()};

  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(b.frames));
  for (int f = 0; f < b.frames; ++f) {
    // The world holds still (no run is going) but its clock runs, so that
    // coins turn and flames flicker as in play.
    scene.frame();
    // Takes the log lines, which would otherwise pile up over the run, before the clock starts.
    scene.log().take();
    const auto start = std::chrono::steady_clock::now();
    target.bind();
    renderer.draw(scene, 1.0f, target.size());
    glFinish();  // the time the picture takes, not the time to queue it
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("bench render: %d x %d, %d samples, %d frames, %d clones; frame time median %.2f ms, p99 %.2f ms\n",
              b.width, b.height, b.samples, b.frames, clones, percentile(ms, 0.5), percentile(ms, 0.99));
  std::printf("GL: %s\n", gl::Renderer::glDescription().c_str());
  if (!b.screenshot.empty()) gl::writePng(b.screenshot, target.read());
}

}  // namespace

void addRenderBench(CLI::App& bench) {
  // Shared with the callback, because the options are parsed into it after this function has
  // returned.
  auto options = std::make_shared<BenchOptions>();
  CLI::App* render = bench.add_subcommand("render", "Time the drawing of the fullest world, offscreen");
  render->add_option("--frames", options->frames, "Frames to draw")
      ->capture_default_str()
      ->check(CLI::Range(1, 1000000));
  render->add_option("--width", options->width, "Picture width")->capture_default_str()->check(CLI::Range(16, 8192));
  render->add_option("--height", options->height, "Picture height")->capture_default_str()->check(CLI::Range(16, 8192));
  render->add_option("--samples", options->samples, "Samples a pixel (1: no smoothing)")
      ->capture_default_str()
      ->check(CLI::Range(1, 16));
  render->add_option("--screenshot", options->screenshot, "Write the last frame to this PNG file");
  render->add_option("--ui-preview", options->preview, "Draw one screen with sample widgets over the world")
      ->check(CLI::IsMember(previewScreens()));
  render->callback([options] {
    try {
      runRenderBench(*options);
    } catch (const std::exception& e) {
      std::cerr << "highway-hop bench render: " << e.what() << "\n";
      throw CLI::RuntimeError(1);
    }
  });
}

}  // namespace hh
