/*
 * Runs the game without a window for a set number of frames and prints a summary. Options are
 * parsed and checked first, then the trace, the folder lock, the store and the save log are opened
 * in turn, and last the scene is built on them. Before a frame, scripted input and then the
 * autopilot act on the scene; after it, the frame's log lines and analytics reports go to the
 * trace. The result of the run becomes the process's exit code.
 */
#include "app/sim.hpp"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <climits>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/option_values.hpp"
#include "app/output_files.hpp"
#include "app/save_log.hpp"
#include "app/saved_setting.hpp"
#include "app/sim_input.hpp"
#include "app/trace.hpp"
#include "economy/score.hpp"
#include "platform/data_dir.hpp"
#include "platform/data_dir_lock.hpp"
#include "platform/frame_time.hpp"
#include "platform/printable.hpp"
#include "platform/bullet/bullet_physics.hpp"
#include "platform/services/queued_analytics.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "players/autopilot_hands.hpp"
#include "players/headless_frames.hpp"
#include "run/game_manager.hpp"
#include "scene/game_scene.hpp"
#include "scene/screens/all_screens.hpp"
#include "settings/settings_file.hpp"
#include "services/analytics_manager.hpp"
#include "tutorial/tutorial.hpp"

namespace hh {

namespace {

struct SimOptions {
  std::uint64_t seed = 1;
  // Required on the command line; 0 is allowed and runs no frames.
  int frames = 0;
  float dt = kFrameTime;
  std::string input;
  // Empty means a store in memory, with no folder to lock and no analytics file.
  std::string dataDir;
  std::string trace;
  std::string saveLog;
  std::string settings;
  // Raw KEY=VALUE texts, parsed in runSim before any file is opened.
  std::vector<std::string> sets;
  bool autopilot = false;
};

// Carries out one scripted action. Keys and touches go in through the scene's input, clicks
// through the screens, and calls straight to the game manager. A call by a name not listed here
// does nothing.
void act(GameScene& game, const InputAction& a) {
  Scene& scene = game.scene();
  GameManager& gm = game.gameManager();
  switch (a.kind) {
    case InputAction::Kind::Key:
      scene.input().pressKey(a.key);
      break;
    case InputAction::Kind::Touch:
      scene.input().addTouch(a.touch);
      break;
    case InputAction::Kind::Click:
      screens::press(scene, a.name);  // a tap on a button that cannot be seen or used does nothing
      break;
    case InputAction::Kind::Call:
      if (a.name == "initGame") gm.initGame();
      if (a.name == "resetGame") gm.resetGame();
      if (a.name == "pauseGame") gm.pauseGame();
      if (a.name == "unpauseGame") gm.unpauseGame();
      break;
  }
}

// Returns the exit code: 2 for a bad option or an output file that cannot be written, 1 when the
// data folder is refused, 0 when the run is done.
int runSim(const SimOptions& o) {
  // Every option is checked before anything is touched.
  std::map<int, std::vector<InputAction>> input;
  std::vector<SavedSetting> settings;
  // Tells readSettings whether the user asked for this very file or it is just the default place.
  const bool namedSettings = !o.settings.empty();
  const std::filesystem::path settingsPath = namedSettings ? std::filesystem::path(o.settings) : defaultSettingsFile();
  try {
    if (!o.input.empty()) input = byFrame(readInputFile(o.input));
    for (const std::string& raw : o.sets) settings.push_back(parseSavedSetting(raw));
    std::vector<OutputFile> outputs;
    if (!o.trace.empty()) outputs.push_back({"--trace", o.trace});
    if (!o.saveLog.empty()) outputs.push_back({"--save-log", o.saveLog});
    // The default data folder is guarded even when the run uses another one or none, so a mistyped
    // output path cannot overwrite the player's own save.
    checkOutputFiles(outputs, {o.dataDir, defaultDataDir()}, {o.input, settingsPath});
  } catch (const std::exception& e) {
    std::cerr << "highway-hop sim: " << printable(e.what()) << "\n";
    return 2;
  }
  std::ofstream trace;
  if (!o.trace.empty()) {
    trace.open(o.trace, std::ios::trunc);
    if (!trace) {
      std::cerr << "highway-hop sim: cannot write trace file " << printable(o.trace) << "\n";
      return 2;
    }
  }

  // Declared before the store, so it is released after the store is gone. It stays empty for a run
  // in memory, which has no folder to share.
  std::optional<DataDirLock> lock;
  try {
    if (!o.dataDir.empty()) lock = DataDirLock::take(o.dataDir);
  } catch (const DataDirRefused& e) {
    std::cerr << "highway-hop sim: " << printable(e.what()) << "\n";
    return 1;
  }
  Log bootLog({LogOptions::Terminal::All});
  std::unique_ptr<SqliteStore> store = o.dataDir.empty()
                                           ? SqliteStore::inMemory(bootLog)
                                           : SqliteStore::open(preferencesFile(o.dataDir), bootLog);
  // Declared after the store, so it is destroyed first, while the store it unhooks from still
  // exists. It is in place before the --set values are stored, so saves they cause are logged too.
  std::optional<SaveLog> saveLog;
  try {
    if (!o.saveLog.empty()) saveLog.emplace(o.saveLog, *store);
  } catch (const std::runtime_error& e) {
    std::cerr << "highway-hop sim: " << printable(e.what()) << "\n";
    return 2;
  }
  // No sound device and no banner service: the scene's own stand-ins serve.
  // The analytics queue is play's own, kept in the data folder (in memory
  // without one) and sent only to an endpoint the settings name.
  const SettingsFile settingsFile = readSettings(settingsPath, namedSettings, bootLog);
  QueuedAnalytics analytics(o.dataDir.empty() ? std::nullopt : std::optional(analyticsFile(o.dataDir)),
                            analyticsUploadOf(settingsFile.settings), HH_GAME_VERSION, bootLog);
  GameScene game(*store, makeBulletPhysics(), {o.seed, o.dt},
                 {settingsFile.settings, nullptr, &analytics, nullptr});
  Scene& scene = game.scene();

  // Stored before the scene starts, so the game starts from these values. They are applied in
  // command-line order: with the same key given twice, the later value stays.
  for (const SavedSetting& s : settings) {
    if (s.number)
      store->setInt(s.key, *s.number);
    else
      store->setString(s.key, s.text);
  }

  std::optional<AutopilotHands> autopilot;
  if (o.autopilot) autopilot.emplace(game);
  // Whether a tutorial was waiting has to be read between the start and the first frame, as
  // playing may finish it; the summary needs the state from before.
  scene.start();
  // A saved game whose tutorial was done before starts without one.
  const bool tutorialToPlay = game.tutorial().isTutorial();
  game.analytics().awaitDependencyCheck();
  std::vector<std::string> reported;
  // The number of frames really run, which is below o.frames when the game asks to quit early.
  const std::int64_t ran = runHeadless(
      scene, o.frames,
      [&](std::int64_t f) {
        // The cast loses nothing, as --frames is capped at INT_MAX. Several actions on one frame
        // run in the order the map holds them, ahead of the autopilot.
        if (auto it = input.find(static_cast<int>(f)); it != input.end())
          for (const InputAction& a : it->second) act(game, a);
        if (autopilot) autopilot->beforeFrame();
      },
      [&](std::int64_t, std::span<const Log::Line> lines) {
        // Taken on each frame, traced or not, so that reports do not gather until the end.
        game.analytics().takeReported(reported);
        if (trace.is_open()) trace << traceFrame(game, lines, reported).dump() << '\n';
        // Yes in the quit box ends the game, as it closes the window.
        return !scene.quitRequested();
      });

  std::string summary = fmt::format("sim: {} frames, score {}, {} rows spawned", ran,
                                    game.score().getCurrentScore(), game.gameManager().rowsSpawned());
  // The tutorial reads "finished" when the autopilot got through it, "not finished" when one was
  // waiting but the frames ran out first, and "done before" when the saved game had none left to
  // play.
  if (autopilot)
    summary += fmt::format(
        ", {} runs, {} crashes, best score {}, {} continues paid, {} offers run out, tutorial {}, {} upgrades bought",
        autopilot->runs(), autopilot->crashes(), autopilot->bestScore(), autopilot->continuesPaid(),
        autopilot->offersRunOut(), autopilot->tutorialFinished() ? "finished" : tutorialToPlay ? "not finished" : "done before",
        autopilot->upgradesBought());
  std::cout << summary << std::endl;
  // Flushed by hand because the stream's destructor would swallow an error. A write that failed on
  // an earlier frame leaves the stream in a failed state, so it shows up here as well.
  if (trace.is_open() && !trace.flush()) {
    std::cerr << "highway-hop sim: writing the trace file " << printable(o.trace) << " failed\n";
    return 2;
  }
  return 0;
}

}  // namespace

void addSimCommand(CLI::App& app) {
  auto options = std::make_shared<SimOptions>();
  CLI::App* sim = app.add_subcommand("sim", "Run the game headless for a number of frames");
  sim->add_option("--seed", options->seed, "Seed of the random generator")->required()->transform(seedValue());
  sim->add_option("--frames", options->frames, "Frames to run")->required()->transform(countValue(0, INT_MAX));
  // Rounded because the inverse of a float frame time may miss the whole number slightly.
  sim->add_option("--dt", options->dt, fmt::format("Frame time in seconds (default 1/{})", std::lround(1.0f / kFrameTime)))
      ->check(frameTimeValue());
  sim->add_option("--input", options->input, "JSON-lines input file")->check(CLI::ExistingFile);
  sim->add_option("--data-dir", options->dataDir, "Folder of the saved game (default: nothing is saved)");
  sim->add_option("--trace", options->trace, "Write one JSON line per frame to this file");
  sim->add_option("--settings", options->settings, "Settings file (default: the user's settings.toml)");
  sim->add_option("--set", options->sets, "Save KEY=VALUE before starting (repeatable); the key table gives its type");
  sim->add_option("--save-log", options->saveLog,
                  "Write a JSON line to this file before and after each save to the data folder");
  sim->add_flag("--autopilot", options->autopilot, "Let a player made of code drive");
  // Thrown for success too, with code 0: this is how the result leaves the parser as the exit
  // code.
  sim->callback([options] { throw CLI::RuntimeError(runSim(*options)); });
}

}  // namespace hh
