#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/warm_up_passes.hpp"
#include "platform/gl/anti_aliasing.hpp"
#include "platform/gl/ui_atlas.hpp"
#include "platform/log.hpp"
#include "platform/sdl/window.hpp"
#include "settings/settings.hpp"

namespace hh {

// On a first launch a software GL builds the first frame's shader code
// there, one piece after another, for most of the time to that frame. Other
// GL contexts, each with a hidden window and a thread of its own, draw the
// same passes of the same first frame meanwhile: the driver keeps the code
// they build in its shader cache on disk, where the window's context finds
// it when its turn comes. They draw a scene of their own (the same screen,
// nothing saved), so nothing of the game is shared with them, and the
// window's own drawing is as it would be without them. Made on the thread
// that owns the window, after it; a context that cannot be made, or a
// warm-up that fails, costs one line in the log and nothing else.
class FirstFrameWarmUp {
 public:
  struct Options {
    std::uint64_t seed = 1;
    bool autostart = false;
    std::string preview;
    gl::AntiAliasing antiAliasing = gl::AntiAliasing::Auto;
    Settings settings;
    // The UI atlas, as the window's renderer gets it.
    std::function<gl::UiAtlasParts()> uiAtlas;
    // The first frame goes into a picture of the window's size, for a
    // screenshot, rather than into the window: drawn there too.
    bool offscreen = false;
    // Each warm-up fails at its start, as one whose GL refused would.
    bool failing = false;
  };
  FirstFrameWarmUp(const sdl::Window& window, const Options& options, Log& log);
  // Waits for the warm-ups still drawing: they stop after the pass they are on.
  ~FirstFrameWarmUp();
  FirstFrameWarmUp(const FirstFrameWarmUp&) = delete;
  FirstFrameWarmUp& operator=(const FirstFrameWarmUp&) = delete;

  // Whether warming up can pay this launch: a GL that draws in software and
  // keeps its shaders on disk, a processor to spare, and no first frame
  // drawn before with this GL and this build (its code is then on disk).
  // Asks the GL that is current.
  static bool pays(const std::filesystem::path& cacheDir);
  // Notes in the cache folder that this GL and build drew a first frame
  // with the driver's cache on.
  static void noteFirstFrame(const std::filesystem::path& cacheDir);
  // The warm-ups to run on a machine with this many processors: none on one.
  static int threadsFor(int processors);
  // The processors this process may run on.
  static int processors();

  // Whether every warm-up has ended (it can then go at no wait).
  bool done() const { return running_.load() == 0; }
  // The window's own drawing has reached this pass (a gl::pass bit): no
  // warm-up starts it from now on.
  void windowReached(unsigned pass) { passes_.reached(pass); }

 private:
  void warmUp(const sdl::Window& side, std::stop_token stop);

  Options options_;
  Log& log_;
  glm::ivec2 size_;
  WarmUpPasses passes_;
  std::atomic<int> running_{0};
  // Each hidden window outlives its thread, which lets go of its context at
  // its end.
  std::vector<std::unique_ptr<sdl::Window>> sides_;
  std::vector<std::jthread> threads_;
};

}  // namespace hh
