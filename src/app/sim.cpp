#include "app/sim.hpp"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/autopilot.hpp"
#include "app/sim_input.hpp"
#include "app/trace.hpp"
#include "economy/score.hpp"
#include "platform/data_dir.hpp"
#include "platform/bullet/bullet_physics.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "run/game_manager.hpp"
#include "scene/game_scene.hpp"
#include "scene/screen_widgets.hpp"
#include "services/analytics_manager.hpp"

namespace hh {

namespace {

struct SimOptions {
  std::uint64_t seed = 1;
  int frames = 0;
  float dt = 1.0f / 60.0f;
  std::string input;
  std::string dataDir;
  std::string trace;
  std::string settings;
  std::vector<std::string> sets;
  bool autopilot = false;
};

// A saved value given on the command line as KEY=VALUE.
struct Setting {
  std::string key;
  std::optional<int> number;
  std::string text;
};

Setting parseSetting(const std::string& raw) {
  const auto eq = raw.find('=');
  if (eq == std::string::npos || eq == 0)
    throw std::runtime_error(fmt::format("--set \"{}\": expected KEY=VALUE", raw));
  Setting s{raw.substr(0, eq), std::nullopt, raw.substr(eq + 1)};
  int value = 0;
  const char* first = s.text.data();
  const char* last = first + s.text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (!s.text.empty() && ec == std::errc() && end == last) {
    s.number = value;
  } else if (ec == std::errc::result_out_of_range) {
    throw std::runtime_error(fmt::format("--set \"{}\": the whole number is too large", raw));
  }
  return s;
}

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
      press(scene, a.name);  // a tap on a button that cannot be seen or used does nothing
      break;
    case InputAction::Kind::Call:
      if (a.name == "initGame") gm.initGame();
      if (a.name == "resetGame") gm.resetGame();
      if (a.name == "pauseGame") gm.pauseGame();
      if (a.name == "unpauseGame") gm.unpauseGame();
      break;
  }
}

int runSim(const SimOptions& o) {
  std::map<int, std::vector<InputAction>> input;
  std::vector<Setting> settings;
  try {
    if (!o.input.empty()) input = byFrame(readInputFile(o.input));
    for (const std::string& raw : o.sets) settings.push_back(parseSetting(raw));
  } catch (const std::runtime_error& e) {
    std::cerr << "highway-hop sim: " << e.what() << "\n";
    return 2;
  }

  Log bootLog(true);
  std::unique_ptr<SqliteStore> store = o.dataDir.empty()
                                           ? SqliteStore::inMemory(bootLog)
                                           : SqliteStore::open(preferencesFile(o.dataDir), bootLog);
  // No sound device, no banner service and no analytics upload: the scene's
  // own stand-ins serve.
  const bool namedSettings = !o.settings.empty();
  SceneServices services{
      readSettings(namedSettings ? std::filesystem::path(o.settings) : defaultSettingsFile(), namedSettings, bootLog)
          .settings};
  GameScene game(*store, makeBulletPhysics(), {o.seed, o.dt, false}, services);
  Scene& scene = game.scene();

  std::ofstream trace;
  if (!o.trace.empty()) {
    trace.open(o.trace, std::ios::trunc);
    if (!trace) {
      std::cerr << "highway-hop sim: cannot write trace file " << o.trace << "\n";
      return 2;
    }
  }
  for (const Setting& s : settings) {
    if (s.number)
      store->setInt(s.key, *s.number);
    else
      store->setString(s.key, s.text);
  }

  std::optional<Autopilot> autopilot;
  if (o.autopilot) autopilot.emplace(game);
  scene.start();
  game.analytics().awaitDependencyCheck();
  int ran = 0;
  // Yes in the quit box ends the game, as it closes the window.
  for (int f = 1; f <= o.frames && !scene.quitRequested(); ++f) {
    ran = f;
    if (auto it = input.find(f); it != input.end())
      for (const InputAction& a : it->second) act(game, a);
    if (autopilot) autopilot->beforeFrame();
    scene.frame();
    const std::vector<Log::Line> lines = scene.log().take();
    const std::vector<std::string> reported = game.analytics().takeReported();
    if (trace.is_open()) trace << traceFrame(game, lines, reported).dump() << '\n';
  }

  std::string summary = fmt::format("sim: {} frames, score {}, {} rows spawned", ran,
                                    game.score().getCurrentScore(), game.gameManager().rowsSpawned());
  if (autopilot)
    summary += fmt::format(
        ", {} runs, {} crashes, best score {}, {} continues paid, {} offers run out, tutorial {}, {} upgrades bought",
        autopilot->runs(), autopilot->crashes(), autopilot->bestScore(), autopilot->continuesPaid(),
        autopilot->offersRunOut(), autopilot->tutorialFinished() ? "finished" : "not finished",
        autopilot->upgradesBought());
  std::cout << summary << std::endl;
  if (trace.is_open() && !trace.flush()) {
    std::cerr << "highway-hop sim: writing the trace file " << o.trace << " failed\n";
    return 2;
  }
  return 0;
}

}  // namespace

void addSimCommand(CLI::App& app) {
  auto options = std::make_shared<SimOptions>();
  CLI::App* sim = app.add_subcommand("sim", "Run the game headless for a number of frames");
  sim->add_option("--seed", options->seed, "Seed of the random generator")->required();
  sim->add_option("--frames", options->frames, "Frames to run")->required()->check(CLI::NonNegativeNumber);
  sim->add_option("--dt", options->dt, "Frame time in seconds (default 1/60)")->check(CLI::Range(1e-4, 1.0));
  sim->add_option("--input", options->input, "JSON-lines input file")->check(CLI::ExistingFile);
  sim->add_option("--data-dir", options->dataDir, "Folder of the saved game (default: nothing is saved)");
  sim->add_option("--trace", options->trace, "Write one JSON line per frame to this file");
  sim->add_option("--settings", options->settings, "Settings file (default: the user's settings.toml)");
  sim->add_option("--set", options->sets, "Save KEY=VALUE before starting (repeatable)");
  sim->add_flag("--autopilot", options->autopilot, "Let a player made of code drive");
  sim->callback([options] { throw CLI::RuntimeError(runSim(*options)); });
}

}  // namespace hh
