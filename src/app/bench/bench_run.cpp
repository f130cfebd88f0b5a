/*
 * Turns an autopilot's run into a list of per-frame inputs and feeds that list to another scene,
 * so that a run can be repeated without the autopilot. recordRun looks at the game just before and
 * just after each frame step and stores one entry for it; replayFrame turns an entry back into a
 * run start, a button press and key presses. Beside them stand the helpers the benchmarks share:
 * how full the road is, size parsing, percentiles and the CPU clock.
 */
#include "app/bench/bench_run.hpp"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <memory>

#include "economy/score.hpp"
#include "platform/bullet/bullet_physics.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "players/autopilot_hands.hpp"
#include "players/headless_frames.hpp"
#include "run/game_manager.hpp"
#include "scene/game_scene.hpp"
#include "scene/screens/all_screens.hpp"
#include "scene/screens/hud.hpp"

namespace hh {

namespace {
// A key's place here is its bit in Frame::keys, in recording and replay alike: Up, at index 2, is
// value 4. The mask has eight bits, so at most eight keys fit.
constexpr Key kKeys[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::Escape};
}

RecordedRun recordRun(std::uint64_t seed, int frames) {
  Log log;
  std::unique_ptr<SqliteStore> store = SqliteStore::inMemory(log);
  GameScene game(*store, makeBulletPhysics(), {seed});
  Scene& scene = game.scene();
  GameManager& gm = game.gameManager();
  AutopilotHands pilot(game);
  scene.start();
  RecordedRun run{seed, {}};
  run.frames.reserve(static_cast<std::size_t>(frames));
  // A run that the intro starts begins at the end of a frame, after the run's
  // own frame step: the replay starts it before the next one.
  bool startedInFrame = false;
  // What the frame's input was, and how the world stood before the frame.
  RecordedRun::Frame frame;
  int rows = 0;
  bool wasInRun = false, wasStarted = false;
  runHeadless(
      scene, frames,
      [&](std::int64_t) {
        // Read before the pilot acts, so that a run going afterwards counts as newly begun only if
        // none was going before. A frame with a paid continue is ruled out below.
        const bool couldStart = !gm.gameStarted() || gm.collided();
        const int continues = pilot.continuesPaid();
        pilot.beforeFrame();
        frame = {};
        frame.paysContinue = pilot.continuesPaid() > continues;
        for (std::size_t k = 0; k < std::size(kKeys); ++k)
          if (scene.input().keyDown(kKeys[k])) frame.keys |= static_cast<std::uint8_t>(1u << k);
        frame.startsRun = startedInFrame || (couldStart && !frame.paysContinue && gm.gameStarted() && !gm.collided());
        rows = gm.rowsSpawned();
        wasInRun = gm.gameStarted() && !gm.collided();
        wasStarted = gm.gameStarted();
      },
      [&](std::int64_t, std::span<const Log::Line>) {
        // A start inside the frame step is carried into the next entry's startsRun. wasStarted was
        // read after the pilot acted, so the pilot's own start is not counted twice.
        startedInFrame = !wasStarted && gm.gameStarted();
        frame.steady = wasInRun && gm.gameStarted() && !gm.collided() && gm.rowsSpawned() == rows;
        run.frames.push_back(frame);
        return true;
      });
  run.score = game.score().getCurrentScore();
  return run;
}

void replayFrame(GameScene& game, const RecordedRun& run, std::size_t index) {
  const RecordedRun::Frame& frame = run.frames[index];
  if (frame.startsRun) game.gameManager().initGame();
  if (frame.paysContinue) screens::press(game.scene(), screens::hud::kContinueButton);
  for (std::size_t k = 0; k < std::size(kKeys); ++k)
    if (frame.keys & (1u << k)) game.scene().input().pressKey(kKeys[k]);
}

int coinsOnRoad(GameScene& game) {
  int coins = 0;
  for (const GameManager::CoinRow& row : game.gameManager().coins)
    for (GameObject c : row) coins += c.tag() == "Coin" ? 1 : 0;
  return coins;
}

bool fullestWorld(GameScene& game) {
  const GameManager& gm = game.gameManager();
  return gm.bots.size() >= 4 && (gm.isMagnetEnabled || gm.isRocketEnabled) && coinsOnRoad(game) >= 30;
}

glm::ivec2 parseSize(const std::string& text) {
  glm::ivec2 size{0};
  if (std::sscanf(text.c_str(), "%dx%d", &size.x, &size.y) != 2 || size.x < 16 || size.y < 16 || size.x > 8192 ||
      size.y > 8192)
    throw std::runtime_error("a size is WIDTHxHEIGHT, each 16 to 8192, not \"" + text + "\"");
  return size;
}

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double percentile(std::vector<double> samples, double share) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  // Rounds to the nearest rank: five samples at share 0.5 give 2.5, cut to index 2, the middle
  // one. The share must lie from 0 to 1 to stay inside the samples.
  const auto at = static_cast<std::size_t>(share * static_cast<double>(samples.size() - 1) + 0.5);
  return samples[at];
}

}  // namespace hh
