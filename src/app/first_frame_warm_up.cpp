#include "app/first_frame_warm_up.hpp"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/gl/cache_file.hpp"
#include "platform/gl/driver_cache.hpp"
#include "platform/gl/offscreen.hpp"
#include "platform/gl/renderer.hpp"
#include "platform/headless/null_physics.hpp"
#include "platform/printable.hpp"
#include "platform/services/house_ads.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "scene/game_scene.hpp"
#include "scene/screen_preview.hpp"
#include "scene/screens/all_screens.hpp"
#include "scene/screens/main_menu.hpp"

namespace hh {

namespace {

// Taken in this order, one pass a warm-up at a time. The window's renderer
// builds the sky's code first, as it is made, so the warm-ups start on what
// it draws next, then take the rest from the end of its frame, where it
// comes last.
constexpr unsigned kPasses[] = {gl::pass::kWorld, gl::pass::kOverlay, gl::pass::kFinish, gl::pass::kShadows};

// The note of a first frame drawn, named by the GL and the build.
std::filesystem::path firstFrameNote(const std::filesystem::path& cacheDir) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(gl::hashOf(gl::Renderer::glDescription() + "\n" + HH_GAME_VERSION)));
  return cacheDir / (std::string("first-frame-") + hex);
}

}  // namespace

bool FirstFrameWarmUp::pays(const std::filesystem::path& cacheDir) {
  std::error_code unknown;
  return gl::shadesInSoftware(gl::glText(GL_RENDERER)) && gl::driverKeepsShaders() && threadsFor(processors()) > 0 &&
         !std::filesystem::exists(firstFrameNote(cacheDir), unknown);
}

void FirstFrameWarmUp::noteFirstFrame(const std::filesystem::path& cacheDir) {
  const std::filesystem::path note = firstFrameNote(cacheDir);
  std::error_code unknown;
  // Drawn without the driver's cache, the code is not on disk for the next.
  if (gl::driverKeepsShaders() && !std::filesystem::exists(note, unknown)) gl::keepFile(note, "");
}

int FirstFrameWarmUp::threadsFor(int processors) { return std::clamp(processors - 1, 0, 4); }

int FirstFrameWarmUp::processors() {
  cpu_set_t mine;
  CPU_ZERO(&mine);
  if (sched_getaffinity(0, sizeof mine, &mine) != 0) return 1;
  return CPU_COUNT(&mine);
}

FirstFrameWarmUp::FirstFrameWarmUp(const sdl::Window& window, const Options& options, Log& log)
    : options_(options), log_(log), size_(window.drawableSize()), passes_(kPasses) {
  // Windows are made on the thread that owns the display; each new one's
  // context is current here until the window's own is made current again.
  for (int i = threadsFor(processors()); i > 0; --i) {
    try {
      sides_.push_back(std::make_unique<sdl::Window>(
          sdl::WindowOptions{"Highway Hop warm-up", window.pointSize(), false, true, window.samples(), std::nullopt}));
    } catch (const std::runtime_error& e) {
      log_.info("the first frame's shaders are built without help: " + printable(e.what()));
      break;
    }
  }
  window.makeCurrent();
  for (const auto& side : sides_) {
    try {
      ++running_;
      threads_.emplace_back([this, &side = *side](std::stop_token stop) { warmUp(side, stop); });
    } catch (const std::system_error& e) {
      --running_;
      log_.info("the first frame's shaders are built with fewer helpers: " + printable(e.what()));
      break;
    }
  }
}

FirstFrameWarmUp::~FirstFrameWarmUp() {
  for (std::jthread& t : threads_) t.request_stop();
  threads_.clear();
}

void FirstFrameWarmUp::warmUp(const sdl::Window& side, std::stop_token stop) {
  try {
    if (!side.makeCurrent()) throw std::runtime_error(std::string("its GL context is not to be had: ") + SDL_GetError());
    struct Released {
      const sdl::Window& side;
      ~Released() { side.release(); }
    } released{side};
    if (options_.failing) throw std::runtime_error("it was told to fail");
    Log quiet;
    const std::unique_ptr<SqliteStore> store = SqliteStore::inMemory(quiet);
    const Settings& set = options_.settings;
    // The banner is part of the screen; nothing is reported, played or saved.
    HouseAds ads({set.bannerText, set.bannerTextColor, set.bannerBackgroundColor});
    GameScene game(*store, makeNullPhysics(), SceneConfig{options_.seed, kFrameTime, {}}, SceneServices{set, &ads});
    Scene& scene = game.scene();
    scene.screen.size = size_;
    scene.start();
    if (!options_.preview.empty()) previewScreen(game, options_.preview);
    if (options_.autostart) screens::press(scene, screens::main_menu::kStartButton);
    scene.frame();
    gl::RendererOptions made{options_.antiAliasing, {}, options_.uiAtlas};
    made.skyAtOnce = false;
    gl::Renderer renderer(made);
    std::optional<gl::OffscreenTarget> picture;
    if (options_.offscreen) picture.emplace(size_, side.samples());
    for (std::optional<unsigned> next = passes_.next(); next && !stop.stop_requested(); next = passes_.next()) {
      renderer.draw(scene, 1.0f, size_, *next);
      gl::finishDrawing();
    }
  } catch (const std::exception& e) {
    log_.info("a warm-up of the first frame's shaders stopped: " + printable(e.what()));
  }
  --running_;
}

}  // namespace hh
