/*
 * Plays the game headless for a given number of frames against a local analytics server that
 * misbehaves in turn, and checks the game's rules after each frame. The constructor sets up the
 * data folder, store, server, analytics and game. The run then starts the scene, counts the
 * reports the game makes and stops at the first broken rule. When no rule broke, it shuts the game
 * and the analytics down and balances the reports counted against those the server took, those
 * still queued and those dropped. A run works once, as that shutdown destroys the game.
 */
#include "players/soak_run.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <optional>
#include <stdexcept>
#include <vector>

#include "players/headless_frames.hpp"
#include "players/hostile_server.hpp"
#include "players/soak_invariants.hpp"
#include "platform/data_dir.hpp"
#include "platform/data_dir_lock.hpp"
#include "platform/frame_time.hpp"
#include "platform/printable.hpp"
#include "platform/bullet/bullet_physics.hpp"
#include "platform/services/queued_analytics.hpp"
#include "platform/sqlite/sqlite_store.hpp"
#include "scene/game_scene.hpp"
#include "services/analytics_manager.hpp"

namespace hh {

namespace fs = std::filesystem;

namespace {

// Frames between two samples of the memory held.
constexpr std::int64_t kMemoryEvery = 3600;

// Quick enough that a run meets every behaviour of the server many times.
constexpr UploadTiming kUploadTiming{std::chrono::milliseconds(10), std::chrono::milliseconds(100),
                                     std::chrono::milliseconds(250)};
// However the server behaves, quitting returns within this.
constexpr std::chrono::milliseconds kPromptQuit{1000};

// Nine turns that go round and round: the tenth connection is accepted like the first. Flaky moves
// on one step a round, so its own five take 45 connections.
std::vector<HostileServer::Behaviour> everyBehaviour() {
  using B = HostileServer::Behaviour;
  return {B::Accept, B::LongLine, B::Drip, B::Hang, B::Bomb, B::Refuse, B::DripHead, B::Accept, B::Flaky};
}

// A data folder of the run's own, removed with it.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string; it becomes
    // the path only once the folder exists.
    std::string pattern = (fs::temp_directory_path() / "highway-hop-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a data folder in " + pattern);
    path_ = pattern;
  }
  ~ScratchFolder() {
    // With an error code remove_all reports a failure instead of throwing, which from a destructor
    // would end the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would remove the same folder a second time, under the feet of the other.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

// The order of the members matters: each is built from those above it and destroyed before them.
// So the analytics end before their server does, and the store and the lock are let go before the
// scratch folder is removed.
struct SoakRun::Parts {
  std::string command;
  std::optional<ScratchFolder> scratch;
  fs::path dataDir;
  DataDirLock lock;
  Log bootLog{{LogOptions::Terminal::All}};
  std::unique_ptr<SqliteStore> store;
  // A hang or drip holds for 30 s, far beyond kPromptQuit, so analytics that waited for the server
  // to let go would fail the check at quit.
  HostileServer server{everyBehaviour(), {std::chrono::milliseconds(20), std::chrono::seconds(30)},
                       HostileServer::Repeat::All};
  std::unique_ptr<QueuedAnalytics> analytics;
  std::vector<Log::Line> queueLines;  // what the queue said as it opened
  std::unique_ptr<GameScene> game;

  Parts(std::string name, std::uint64_t seed, const fs::path& dir, const std::vector<std::pair<std::string, int>>& saved)
      : command(std::move(name)),
        scratch(dir.empty() ? std::make_optional<ScratchFolder>() : std::nullopt),
        dataDir(dir.empty() ? scratch->path() : dir),
        lock(DataDirLock::take(dataDir)),
        store(SqliteStore::open(preferencesFile(dataDir), bootLog)) {
    // Clears what opening the store logged, so that queueLines holds the queue's lines alone; quit
    // counts them.
    bootLog.take();
    // Saved values and the damaged queue go into a scratch folder only; a folder the caller named
    // keeps what it has.
    if (scratch) {
      for (const auto& [key, value] : saved) store->setInt(key, value);
      // The temporary stream closes at the end of this statement, so the file is complete before
      // the analytics open it.
      std::ofstream(analyticsFile(dataDir)) << "not a queue: a damaged file the run starts with";
    }
    analytics = std::make_unique<QueuedAnalytics>(analyticsFile(dataDir), AnalyticsUpload{server.endpoint()}, "soak",
                                                  bootLog, kUploadTiming);
    queueLines = bootLog.take();
    game = std::make_unique<GameScene>(*store, makeBulletPhysics(), SceneConfig{seed, kFrameTime},
                                       SceneServices{Settings{}, nullptr, analytics.get(), nullptr});
  }

  // Ends the game and then the analytics, as quitting does, and checks that
  // the analytics let go promptly and lost no report: every one reported was
  // taken by the server, is still queued or was counted as dropped.
  std::optional<Breach> quit(std::int64_t reported, std::string& told) {
    const bool damaged = scratch.has_value();
    if (damaged && (queueLines.size() != 1 || queueLines[0].text.find("moved to") == std::string::npos))
      return Breach{"a damaged queue moved aside with one line",
                    fmt::format("{} lines as it opened", queueLines.size())};
    // The game holds a bare pointer to the analytics, so it has to go first; only the analytics'
    // own end is timed.
    game.reset();
    const auto quitting = std::chrono::steady_clock::now();
    analytics.reset();
    const auto quitMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - quitting).count();
    if (quitMs > static_cast<double>(kPromptQuit.count()))
      return Breach{"quit returns promptly", fmt::format("the analytics took {:.0f} ms to stop", quitMs)};

    // A set, because a report can be both taken by the server and still queued, and must count
    // once. With 10 reported, ids 1 to 6 taken, 5 to 9 queued and 1 dropped, the 9 distinct ids
    // and the drop make 10.
    std::set<std::int64_t> ids;
    std::int64_t dropsTold = 0;
    for (const std::string& body : server.taken()) {
      const auto batch = nlohmann::json::parse(body);
      dropsTold += batch["dropped"].get<std::int64_t>();
      for (const auto& e : batch["events"]) ids.insert(e["id"].get<std::int64_t>());
    }
    const std::size_t taken = ids.size();
    Log quiet;
    EventQueue queue(analyticsFile(dataDir), quiet);
    const EventQueue::Batch left = queue.oldest(EventQueue::kCapacity);
    for (const EventQueue::Event& e : left.events) ids.insert(e.id);
    const auto exchanges = server.exchanges();
    told = fmt::format("{} analytics reports, {} taken by the hostile server in {} exchanges, {} left queued, {} dropped; "
                       "quit took {:.0f} ms",
                       reported, taken, exchanges.size(), left.events.size(), dropsTold + left.dropped, quitMs);
    // A folder used before holds reports of earlier runs besides.
    if (damaged && static_cast<std::int64_t>(ids.size()) + dropsTold + left.dropped != reported)
      return Breach{"every report sent, queued or counted as dropped", told};
    return std::nullopt;
  }
};

SoakRun::SoakRun(std::string command, std::uint64_t seed, const fs::path& dataDir,
                 const std::vector<std::pair<std::string, int>>& saved)
    : parts_(std::make_unique<Parts>(std::move(command), seed, dataDir, saved)) {}

// Defined here, where Parts is complete, as the unique_ptr needs to delete it.
SoakRun::~SoakRun() = default;

GameScene& SoakRun::game() { return *parts_->game; }

int SoakRun::run(std::int64_t frames, const std::function<void()>& beforeFrame,
                 const std::function<std::string()>& what) {
  Scene& scene = parts_->game->scene();
  scene.start();
  // Made after the start, since it takes its first totals and road objects from the started scene.
  SoakInvariants invariants(*parts_->game, *parts_->store);
  std::vector<std::int64_t> memory{residentBytes()};
  std::int64_t reported = 0;
  bool broken = false;
  runHeadless(
      scene, frames, [&](std::int64_t) { beforeFrame(); },
      [&](std::int64_t f, std::span<const Log::Line>) {
        // Taken every frame and added up; quit has to account for this sum.
        reported += static_cast<std::int64_t>(parts_->game->analytics().takeReported().size());
        if (const std::optional<Breach> breach = invariants.afterFrame()) {
          std::cerr << fmt::format("highway-hop {}: frame {}: \"{}\" broken: {}\n", parts_->command, f,
                                   breach->invariant, printable(breach->detail));
          broken = true;
          return false;
        }
        if (f % kMemoryEvery == 0) memory.push_back(residentBytes());
        return true;
      });
  if (broken) return 1;
  memory.push_back(residentBytes());
  const auto mib = [](std::int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); };
  // Put together before quit, while the game that the caller's text may describe still exists.
  const std::string summary =
      fmt::format("{}: {} frames, {} invariant checks, all held; {}, {} coins earned, {} levels bought, {} continues "
                  "paid; memory {:.1f} MiB at the start, {:.1f} MiB at most, {:.1f} MiB at the end ({} samples)",
                  parts_->command, frames, invariants.checks(), what(), invariants.coinsEarned(),
                  invariants.levelsBought(), invariants.continuesPaid(), mib(memory.front()),
                  mib(*std::max_element(memory.begin(), memory.end())), mib(memory.back()), memory.size());
  std::string analytics;
  if (const std::optional<Breach> breach = parts_->quit(reported, analytics)) {
    std::cerr << fmt::format("highway-hop {}: at quit: \"{}\" broken: {}\n", parts_->command, breach->invariant,
                             printable(breach->detail));
    return 1;
  }
  std::cout << summary << "; " << analytics << std::endl;
  return 0;
}

}  // namespace hh
