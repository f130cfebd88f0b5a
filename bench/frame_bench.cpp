#include <benchmark/benchmark.h>

#include "platform/bullet/bullet_physics.hpp"
#include "platform/log.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "players/autopilot_hands.hpp"
#include "run/game_manager.hpp"
#include "scene/game_scene.hpp"

namespace hh {
namespace {

// One game frame with the autopilot driving: the run loop, physics, contacts
// and routines together, as the sim and the window run them.
void BM_GameFrame(benchmark::State& state) {
  Log log;
  auto store = SqliteStore::inMemory(log);
  GameScene game(*store, makeBulletPhysics(), {1});
  AutopilotHands pilot(game);
  game.scene().start();
  for (auto _ : state) {
    pilot.beforeFrame();
    game.scene().frame();
    game.scene().log().take();
  }
  state.counters["rows"] = static_cast<double>(game.gameManager().rowsSpawned());
}
// Its CPU column is the whole process's, every thread's, as the game's own benches print it.
BENCHMARK(BM_GameFrame)->Iterations(20000)->MeasureProcessCPUTime();

// Building the whole scene, as at every launch.
void BM_BuildScene(benchmark::State& state) {
  Log log;
  auto store = SqliteStore::inMemory(log);
  for (auto _ : state) {
    GameScene game(*store, makeBulletPhysics(), {1});
    game.scene().start();
    benchmark::DoNotOptimize(game.scene().objectCount());
  }
}
BENCHMARK(BM_BuildScene);

}  // namespace
}  // namespace hh
