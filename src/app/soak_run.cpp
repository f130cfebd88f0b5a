/*
 * Runs the real scene for a number of frames with the invariants checked after each, and prints
 * either the first breach or a summary. Parts holds what a run needs, from the data folder to the
 * scene, built in order of dependence. run starts the scene, then for each frame calls the
 * caller's hook, steps the scene, checks it and at intervals samples the memory.
 */
#include "app/soak_run.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/soak_invariants.hpp"
#include "platform/data_dir.hpp"
#include "platform/data_dir_lock.hpp"
#include "platform/printable.hpp"
#include "platform/bullet/bullet_physics.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "scene/game_scene.hpp"

namespace hh {

namespace fs = std::filesystem;

namespace {

// Frames between two samples of the memory held.
constexpr std::int64_t kMemoryEvery = 3600;

// A data folder of the run's own, removed with it.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp needs the six X's at the end and overwrites them in place, so the text is a writable
    // string that afterwards holds the real path.
    std::string pattern = (fs::temp_directory_path() / "highway-hop-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a data folder in " + pattern);
    path_ = pattern;
  }
  ~ScratchFolder() {
    // With an error code remove_all does not throw on a file system error, which would be fatal in
    // a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would remove the folder while the other object still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

// Members are built in the order declared and destroyed in reverse. The scene therefore goes
// before the store it refers to, the store before the lock, and a scratch folder is removed after
// all three.
struct SoakRun::Parts {
  std::string command;
  std::optional<ScratchFolder> scratch;
  fs::path dataDir;
  DataDirLock lock;
  Log bootLog{{LogOptions::Terminal::All}};
  std::unique_ptr<SqliteStore> store;
  std::unique_ptr<GameScene> game;

  Parts(std::string name, std::uint64_t seed, const fs::path& dir, const std::vector<std::pair<std::string, int>>& saved)
      : command(std::move(name)),
        scratch(dir.empty() ? std::make_optional<ScratchFolder>() : std::nullopt),
        dataDir(dir.empty() ? scratch->path() : dir),
        lock(DataDirLock::take(dataDir)),
        store(SqliteStore::open(preferencesFile(dataDir), bootLog)) {
    // Fills only a scratch store; a folder named by the caller keeps its own values. This comes
    // before the scene is built, so the values are there from its start.
    if (scratch)
      for (const auto& [key, value] : saved) store->setInt(key, value);
    game = std::make_unique<GameScene>(*store, makeBulletPhysics(), SceneConfig{seed, 1.0f / 60.0f});
  }
};

SoakRun::SoakRun(std::string command, std::uint64_t seed, const fs::path& dataDir,
                 const std::vector<std::pair<std::string, int>>& saved)
    : parts_(std::make_unique<Parts>(std::move(command), seed, dataDir, saved)) {}

SoakRun::~SoakRun() = default;

GameScene& SoakRun::game() { return *parts_->game; }

int SoakRun::run(std::int64_t frames, const std::function<void()>& beforeFrame,
                 const std::function<std::string()>& what) {
  Scene& scene = parts_->game->scene();
  scene.start();
  SoakInvariants invariants(*parts_->game, *parts_->store);
  std::vector<std::int64_t> memory{residentBytes()};
  Log::Taken lines;
  for (std::int64_t f = 1; f <= frames; ++f) {
    beforeFrame();
    scene.frame();
    scene.log().take(lines);
    if (const std::optional<Breach> breach = invariants.afterFrame()) {
      std::cerr << fmt::format("highway-hop {}: frame {}: \"{}\" broken: {}\n", parts_->command, f, breach->invariant,
                               printable(breach->detail));
      return 1;
    }
    // One sample per simulated minute at 60 frames a second, besides the one at the start and the
    // one at the end: 7200 frames give 4.
    if (f % kMemoryEvery == 0) memory.push_back(residentBytes());
  }
  memory.push_back(residentBytes());
  const auto mib = [](std::int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); };
  std::cout << fmt::format(
                   "{}: {} frames, {} invariant checks, all held; {}, {} coins earned, {} levels bought, {} continues "
                   "paid; memory {:.1f} MiB at the start, {:.1f} MiB at most, {:.1f} MiB at the end ({} samples)",
                   parts_->command, frames, invariants.checks(), what(), invariants.coinsEarned(),
                   invariants.levelsBought(), invariants.continuesPaid(), mib(memory.front()),
                   mib(*std::max_element(memory.begin(), memory.end())), mib(memory.back()), memory.size())
            << std::endl;
  return 0;
}

}  // namespace hh
