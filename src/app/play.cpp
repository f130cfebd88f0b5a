#include "app/play.hpp"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/autopilot.hpp"
#include "app/away_pause.hpp"
#include "app/crash_restart.hpp"
#include "app/ui_preview.hpp"
#include "platform/data_dir.hpp"
#include "platform/gl/renderer.hpp"
#include "platform/sdl/game_loop.hpp"
#include "platform/sdl/window.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "run/game_manager.hpp"
#include "scene/game_scene.hpp"

namespace hh {

namespace {

struct PlayOptions {
  std::uint64_t seed = 1;
  std::string dataDir;
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool autostart = false;
  bool autopilot = false;
  std::string screenshot;
  int frames = 0;
  std::vector<float> safeArea;
  std::string preview;
};

// The log keeps its lines until taken; the window shows the errors among
// them and lets the rest go.
void reportLog(Log& log) {
  for (const Log::Line& line : log.take())
    if (line.error) std::cerr << "highway-hop: " << line.text << "\n";
}

void runPlay(const PlayOptions& o) {
  Log bootLog(true);
  const std::filesystem::path dir = o.dataDir.empty() ? defaultDataDir() : std::filesystem::path(o.dataDir);
  std::unique_ptr<SqliteStore> store = SqliteStore::open(preferencesFile(dir), bootLog);
  GameScene game(*store, {o.seed, 1.0f / 60.0f, false});
  Scene& scene = game.scene();

  sdl::Window window({"Highway Hop", {o.width, o.height}, o.fullscreen, false});
  gl::Renderer renderer;
  scene.screen.size = window.drawableSize();
  if (o.safeArea.size() == 4) scene.screen.insets = {o.safeArea[0], o.safeArea[1], o.safeArea[2], o.safeArea[3]};

  std::optional<Autopilot> autopilot;
  if (o.autopilot) autopilot.emplace(game);
  scene.start();
  if (!o.preview.empty()) previewScreen(game, o.preview);
  if (o.autostart || o.autopilot) game.placeCameraForRun();
  if (o.autostart) game.gameManager().initGame();

  sdl::LoopOptions loop;
  loop.frames = o.frames;
  loop.screenshot = o.screenshot;
  CrashRestart restart(game.gameManager());
  loop.beforeFrame = [&] {
    reportLog(scene.log());
    if (autopilot)
      autopilot->beforeFrame();
    else
      restart.beforeFrame(scene.input());
  };
  AwayPause away(game.gameManager());
  loop.onFocusLost = [&] { away.left(); };
  loop.onFocusGained = [&] { away.returned(); };
  sdl::runGameLoop(window, scene, renderer, loop);
  reportLog(scene.log());
}

}  // namespace

void addPlayCommand(CLI::App& app) {
  auto options = std::make_shared<PlayOptions>();
  CLI::App* play = app.add_subcommand("play", "Play in a window");
  play->add_option("--seed", options->seed, "Seed of the game's random draws")->capture_default_str();
  play->add_option("--data-dir", options->dataDir, "Folder of the saved preferences (default: the user's data folder)");
  play->add_option("--width", options->width, "Window width in points")
      ->capture_default_str()
      ->check(CLI::Range(64, 16384));
  play->add_option("--height", options->height, "Window height in points")
      ->capture_default_str()
      ->check(CLI::Range(64, 16384));
  play->add_flag("--fullscreen", options->fullscreen, "Start in fullscreen (F11 switches)");
  play->add_flag("--autostart", options->autostart, "Start a run at once, without the menu");
  play->add_flag("--autopilot", options->autopilot, "Let the autopilot drive");
  CLI::Option* frames =
      play->add_option("--frames", options->frames, "Quit after this many frames")->check(CLI::PositiveNumber);
  play->add_option("--screenshot", options->screenshot, "Write the last frame to this PNG file (with --frames)")
      ->needs(frames);
  play->add_option("--safe-area", options->safeArea,
                   "Edges the device keeps for itself, in pixels: left,top,right,bottom")
      ->delimiter(',')
      ->expected(4)
      ->check(CLI::NonNegativeNumber);
  play->add_option("--ui-preview", options->preview, "Show one screen with sample widgets and texts")
      ->check(CLI::IsMember(previewScreens()));
  play->callback([options] {
    try {
      runPlay(*options);
    } catch (const std::exception& e) {
      std::cerr << "highway-hop play: " << e.what() << "\n";
      throw CLI::RuntimeError(1);
    }
  });
}

}  // namespace hh
