#include "app/play.hpp"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <climits>
#include <future>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/first_frame_warm_up.hpp"
#include "app/option_values.hpp"
#include "app/output_files.hpp"
#include "players/autopilot_hands.hpp"
#include "scene/window_away.hpp"
#include "audio/clip_maker.hpp"
#include "scene/screen_preview.hpp"
#include "platform/data_dir.hpp"
#include "platform/data_dir_lock.hpp"
#include "platform/frame_time.hpp"
#include "platform/gl/driver_cache.hpp"
#include "platform/gl/renderer.hpp"
#include "platform/gl/ui_atlas_file.hpp"
#include "platform/logfile/log_file.hpp"
#include "platform/printable.hpp"
#include "platform/mixer/mixer_output.hpp"
#include "platform/services/house_ads.hpp"
#include "platform/services/queued_analytics.hpp"
#include "platform/sdl/game_loop.hpp"
#include "platform/sdl/window.hpp"
#include "platform/bullet/bullet_physics.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "run/camera_poses.hpp"
#include "run/game_manager.hpp"
#include "scene/game_scene.hpp"
#include "scene/screens/all_screens.hpp"
#include "scene/screens/main_menu.hpp"
#include "settings/earlier_window_file.hpp"
#include "settings/kept_window.hpp"
#include "settings/settings_file.hpp"

namespace hh {

namespace {

struct PlayOptions {
  std::uint64_t seed = 1;
  std::string dataDir;
  std::string settings;
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  // Whether the size was given on the command line, over the one kept.
  bool sizeNamed = false;
  bool autostart = false;
  bool autopilot = false;
  std::string screenshot;
  int frames = 0;
  std::vector<float> safeArea;
  std::string preview;
  bool tellFirstFrame = false;
  std::string warmUp = "auto";
  std::string antiAliasing = "auto";
  bool verbose = false;
};

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }


// This launch's log file. A folder that cannot hold it costs the log, never
// the game.
std::shared_ptr<LogFile> openLogFile() {
  try {
    return std::make_shared<LogFile>(defaultStateDir());
  } catch (const std::runtime_error& e) {
    std::cerr << "highway-hop: " << printable(e.what()) << "; this launch keeps no log\n";
    return nullptr;
  }
}

std::filesystem::path dataDirOf(const PlayOptions& o) {
  return o.dataDir.empty() ? defaultDataDir() : std::filesystem::path(o.dataDir);
}

std::filesystem::path settingsFileOf(const PlayOptions& o) {
  return o.settings.empty() ? defaultSettingsFile() : std::filesystem::path(o.settings);
}

void runPlay(const PlayOptions& o) {
  const Clock::time_point began = Clock::now();
  const std::filesystem::path dir = dataDirOf(o);
  // Throws DataDirRefused, refusing the launch, when another copy holds the folder.
  const DataDirLock lock = DataDirLock::take(dir);
  // Every line goes to the log file; the terminal shows the errors only,
  // unless asked for all.
  const LogOptions logTo{o.verbose ? LogOptions::Terminal::All : LogOptions::Terminal::Errors, openLogFile()};
  Log bootLog(logTo);
  // Before any thread starts: it may set the driver's environment.
  if (const std::string off = gl::keepDriverCacheOnlyWithRoom(); !off.empty()) bootLog.info(off);
  const SettingsFile settings = readSettings(settingsFileOf(o), !o.settings.empty(), bootLog);
  const Settings& set = settings.settings;
  // The UI atlas is read beside the fonts, or made for a banner with
  // characters it lacks, while everything else starts; the renderer waits
  // for it last.
  const std::filesystem::path cacheDir = defaultCacheDir();
  const std::u32string bannerCharacters = gl::GlyphAtlas::charactersBeyondAscii(set.bannerText);
  std::shared_future<gl::UiAtlasParts> uiAtlas =
      std::async(std::launch::async, [&] { return gl::loadUiAtlas(bootLog, bannerCharacters); }).share();
  HouseAds ads({set.bannerText, set.bannerTextColor, set.bannerBackgroundColor});
  QueuedAnalytics analytics(analyticsFile(dir), analyticsUploadOf(set), HH_GAME_VERSION, bootLog);
  mixer::AudioOutputOpening audioOpening(bootLog);
  // The window opens as it was left, but for what the command line names.
  // Where the settings hold no window yet, the data folder's window.toml of
  // an earlier build is read; the state goes into the settings at quit, and
  // that file is left for the player.
  std::optional<WindowState> kept = set.window;
  if (!kept && settings.valid) kept = readEarlierWindowFile(earlierWindowFile(dir), bootLog);
  WindowState opened{o.width, o.height, o.fullscreen, std::nullopt};
  if (kept && !o.sizeNamed) opened.width = kept->width, opened.height = kept->height;
  if (kept && !o.fullscreen) opened.fullscreen = kept->fullscreen;
  if (kept) opened.position = kept->position;
  sdl::Window window({"Highway Hop", {opened.width, opened.height}, opened.fullscreen, false, 1, opened.position});
  const double windowMs = msSince(began);
  const auto atlasParts = [&] { return uiAtlas.get(); };
  const gl::AntiAliasing antiAliasing = *gl::antiAliasingNamed(o.antiAliasing);
  // Before the sound opens: its windows set SDL's hints as the window did.
  std::optional<FirstFrameWarmUp> warmUp;
  if (o.warmUp != "off" && FirstFrameWarmUp::pays(cacheDir))
    warmUp.emplace(window,
                   FirstFrameWarmUp::Options{o.seed, o.autostart && !o.autopilot, o.preview, antiAliasing, set,
                                             atlasParts, !o.screenshot.empty(), o.warmUp == "failing"},
                   bootLog);
  // The sound device is opened and the scene built while the renderer makes
  // its shaders, which takes longer; nothing of them is touched here until
  // they are done. Not before the window is up: SDL keeps no lock over its
  // hints, which its video sets and its sound reads.
  struct Built {
    std::unique_ptr<AudioOutput> audio;
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<GameScene> game;
    double ms = 0;
  };
  std::future<Built> building = std::async(std::launch::async, [&] {
    Built b;
    b.audio = audioOpening.open();
    b.store = SqliteStore::open(preferencesFile(dir), bootLog);
    b.game = std::make_unique<GameScene>(*b.store, makeBulletPhysics(), SceneConfig{o.seed, kFrameTime, logTo},
                                         SceneServices{set, &ads, &analytics, b.audio.get()});
    b.ms = msSince(began);
    return b;
  });
  gl::Renderer renderer({antiAliasing, cacheDir, atlasParts});
  // A warm-up starts no pass the window's drawing has reached.
  renderer.tellPasses([&](unsigned pass) {
    if (warmUp) warmUp->windowReached(pass);
  });
  const double rendererMs = msSince(began) - windowMs;
  const Built built = building.get();
  GameScene& game = *built.game;
  Scene& scene = game.scene();
  AudioOutput& audio = *built.audio;
  scene.screen.size = window.drawableSize();
  if (o.safeArea.size() == 4) scene.screen.insets = {o.safeArea[0], o.safeArea[1], o.safeArea[2], o.safeArea[3]};

  std::optional<AutopilotHands> autopilot;
  if (o.autopilot) autopilot.emplace(game);
  scene.start();
  if (!o.preview.empty()) previewScreen(game, o.preview);
  // The autopilot presses Start itself, after its visit to the shop.
  if (o.autostart && !autopilot) screens::press(scene, screens::main_menu::kStartButton);

  // The scene's log keeps its lines until taken, for the sim's trace; here
  // they went to the log file and the terminal as they were written.
  Log::Taken forgotten;
  sdl::LoopOptions loop;
  loop.frames = o.frames;
  loop.screenshot = o.screenshot;
  loop.beforeFrame = [&] {
    // The warm-ups' windows go as soon as nothing is drawing in them.
    if (warmUp && warmUp->done()) warmUp.reset();
    scene.log().take(forgotten);
    if (autopilot) autopilot->beforeFrame();
  };
  // Sound rests while the window is away.
  loop.onFocusLost = [&] {
    pauseOnLeaving(scene);
    audio.pause();
  };
  loop.onFocusGained = [&] { audio.resume(); };
  loop.holdWhileAway = [&] { return holdsWhileAway(scene); };
  loop.padMappings = defaultConfigDir() / "gamecontrollerdb.txt";
  loop.fitWorldScale = renderer.antiAliasing() == gl::AntiAliasing::Fxaa && renderer.drawsInSoftware();
  // The sounds are made once the first frame is on screen: on a machine
  // with few processors their making would take a share of the processors
  // the driver builds that frame's shaders on; the music starts when it is
  // made, as before.
  std::optional<ClipMaker> clips;
  loop.firstFrameShown = [&] { clips.emplace(audio); };
  sdl::runGameLoop(window, scene, renderer, loop);
  FirstFrameWarmUp::noteFirstFrame(cacheDir);
  // A fullscreen window keeps the windowed size it will come back to.
  WindowState left = opened;
  left.fullscreen = window.fullscreen();
  if (!left.fullscreen)
    left.width = window.pointSize().x, left.height = window.pointSize().y, left.position = window.position();
  // A settings file that could not be read was said at launch, and is left as it is.
  if (left != set.window && settings.valid)
    keepWindow(settingsFileOf(o), left, bootLog);
  else if (left != set.window)
    bootLog.info("the window's size and place are not kept, as the settings file could not be read");
  // With one frame, the loop returns as soon as it is on screen.
  if (o.tellFirstFrame)
    std::cout << fmt::format("scene built at {:.0f} ms, window and GL {:.0f} ms, renderer {:.0f} ms, first frame at "
                             "{:.0f} ms",
                             built.ms, windowMs, rendererMs, msSince(began))
              << std::endl;
}

}  // namespace

void addPlayCommand(CLI::App& app) {
  auto options = std::make_shared<PlayOptions>();
  CLI::App* play = app.add_subcommand("play", "Play in a window");
  play->add_option("--seed", options->seed, "Seed of the game's random draws")->capture_default_str()->transform(seedValue());
  play->add_option("--data-dir", options->dataDir, "Folder of the saved preferences (default: the user's data folder)");
  play->add_option("--settings", options->settings, "Settings file (default: the user's settings.toml)");
  CLI::Option* width = play->add_option("--width", options->width, "Window width in points (default: as last left)")
                           ->capture_default_str()
                           ->transform(countValue(64, 16384));
  CLI::Option* height =
      play->add_option("--height", options->height, "Window height in points (default: as last left)")
          ->capture_default_str()
          ->transform(countValue(64, 16384));
  play->add_flag("--fullscreen", options->fullscreen, "Start in fullscreen (F11 switches)");
  play->add_flag("--autostart", options->autostart, "Press Start at once");
  play->add_flag("--autopilot", options->autopilot, "Let the autopilot drive");
  CLI::Option* frames =
      play->add_option("--frames", options->frames, "Quit after this many frames")->transform(countValue(1, INT_MAX));
  play->add_option("--screenshot", options->screenshot, "Write the last frame to this PNG file (with --frames)")
      ->needs(frames);
  play->add_option("--safe-area", options->safeArea,
                   "Edges the device keeps for itself, in pixels: left,top,right,bottom")
      ->delimiter(',')
      ->expected(4)
      ->check(CLI::NonNegativeNumber);
  play->add_option("--ui-preview", options->preview, "Show one screen with sample widgets and texts")
      ->check(CLI::IsMember(previewScreens()));
  play->add_option("--anti-aliasing", options->antiAliasing,
                   "Edge smoothing: auto (by driver), off, fxaa, msaa2 or msaa4")
      ->capture_default_str()
      ->check(CLI::IsMember({"auto", "off", "fxaa", "msaa2", "msaa4"}));
  play->add_flag("--verbose", options->verbose, "Show every line of the log on the terminal, not only the errors");
  // For bench start.
  play->add_flag("--tell-first-frame", options->tellFirstFrame, "Print where the time to the first frame went")
      ->group("");
  // For the tests: the first frame drawn without the warm-up, or with one that fails.
  play->add_option("--shader-warm-up", options->warmUp, "Warm the driver's shader cache up in other threads")
      ->check(CLI::IsMember({"auto", "off", "failing"}))
      ->group("");
  play->callback([options, width, height] {
    options->sizeNamed = width->count() > 0 || height->count() > 0;
    try {
      if (!options->screenshot.empty())
        checkOutputFiles({{"--screenshot", options->screenshot}}, {dataDirOf(*options), defaultDataDir()},
                         {settingsFileOf(*options)});
    } catch (const std::invalid_argument& e) {
      std::cerr << "highway-hop play: " << printable(e.what()) << "\n";
      throw CLI::RuntimeError(2);
    }
    try {
      runPlay(*options);
    } catch (const std::exception& e) {
      std::cerr << "highway-hop play: " << printable(e.what()) << "\n";
      throw CLI::RuntimeError(1);
    }
  });
}

}  // namespace hh
